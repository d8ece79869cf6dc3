/*
 * Steps the machine until it equals the goal, handing kept results to world-reading services in
 * order. Arrival is tested before each step, so a machine already at the goal runs nothing.
 */
#include "debug/RunReplay.h"

#include "vm/InstructionSet.h"

bool CRunReplay::Arrived() const {
    if (!m_goal.atError) return m_goal.state.Matches(m_target);
    return m_target.Register(isa::RP) == m_goal.errorAddress && m_goal.state.Matches(m_target, false);
}

// One instruction, or in place of a service that reaches out of the machine what it did the first time.
bool CRunReplay::StepOne() {
    const std::uint32_t pc = m_target.Register(isa::RP);
    ServiceCall call;
    if (!ReadServiceCall(m_target, pc, call) || call.reach == ServiceReach::Machine) {
        m_target.StepInstruction();
        return true;
    }
    if (call.reach == ServiceReach::Output) {
        m_target.SetRegister(isa::RP, pc + call.length);
        return true;
    }
    // The next kept result must belong to this very address; otherwise the replay has left the
    // first run's path.
    if (m_nextResult == m_results.size() || m_results[m_nextResult].address != pc) return false;
    ApplyServiceResult(m_target, m_results[m_nextResult++]);
    return true;
}

bool CRunReplay::Run(const std::function<void()>& atStatement) {
    m_nextResult = m_firstResult;
    for (std::uint64_t done = 0;; ++done) {
        if (Arrived()) {
            if (m_goal.atError) m_goal.state.PutBack(m_target);
            // Results left over mean that some recorded calls were never reached, so an equal
            // state alone is not enough.
            return m_nextResult == m_results.size();
        }
        if (done == m_maxInstructions || m_target.State() != TargetState::Running || !StepOne()) return false;
        if (m_info.IsStatementStart(m_target.Register(isa::RP))) atStatement();
    }
}
