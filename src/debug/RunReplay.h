#pragma once
// CRunReplay: goes over a stretch of the program again, instruction by instruction with the plain step, from the
// state it began in to the state it ended in, so that the execution history can list and show its statements
// one by one although the program ran through it at full speed.
//
// The machine is deterministic but for the services that read the world: they give back, in order, what they
// gave the first time (ServiceCalls.h), the services that print or draw do nothing, everything else runs as it
// ran. The replay arrives when the machine stands in the end state again, every register, byte and string
// alike; for a stretch that ended in a run-time error, when it stands at the failing instruction with the
// memory and strings the error found (the failing instruction is not run again: its message is not repeated).
// A replay that meets a world-reading service with nothing kept for it, stops, or takes more than
// kMaxInstructions has not arrived: the program went otherwise than it did, and the stretch stays one entry.
#include <cstdint>
#include <functional>
#include <vector>

#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"
#include "debug/MachineState.h"
#include "debug/ServiceCalls.h"

class CRunReplay {
public:
    // About a second of plain steps on the desktop machine.
    static constexpr std::uint64_t kMaxInstructions = std::uint64_t{1} << 25;

    struct Goal {
        MachineState state;
        bool atError = false;             // the stretch ended in a run-time error at errorAddress
        std::uint32_t errorAddress = 0;
    };

    // `results`: what the stretch's world-reading services gave, from `firstResult` on.
    CRunReplay(DebugTarget& target, const CDebugInfo& info, const std::vector<ServiceResult>& results, const Goal& goal,
               std::uint64_t maxInstructions = kMaxInstructions, std::size_t firstResult = 0)
        : m_target(target), m_info(info), m_results(results), m_goal(goal), m_maxInstructions(maxInstructions),
          m_firstResult(firstResult) {}

    // Runs from where the machine stands to the goal, calling `atStatement` at each statement start reached on
    // the way (the goal's own included). True when it arrived: the machine then holds the goal's state.
    bool Run(const std::function<void()>& atStatement);

private:
    bool Arrived() const;
    bool StepOne();

    DebugTarget& m_target;
    const CDebugInfo& m_info;
    const std::vector<ServiceResult>& m_results;
    const Goal& m_goal;
    std::uint64_t m_maxInstructions;
    std::size_t m_firstResult;
    std::size_t m_nextResult = 0;
};
