#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "automation/Dispatch.h"

// What the page asked of the application, call by call, and a side door to
// make one call fail. Objects are journalled through JournalledDispatch.
class CallJournal {
public:
    struct Call {
        // The object called: "app", then the DISPID of each call that led
        // to it, as in "app.2006.0" for window 1 of the show windows.
        std::string target;
        int dispid;
        automation::CallKind kind;
        std::vector<automation::Variant> args;
        automation::Variant result;
    };
    static constexpr const char* kInjectedFailure = "Injected failure";

    // The n-th call from now (1: the next one) fails with kInjectedFailure
    // and does not reach the application.
    void FailCall(std::size_t n) { m_failAt = m_calls.size() + n; }
    void Clear() {
        m_calls.clear();
        m_failAt = 0;
    }
    const std::vector<Call>& Calls() const { return m_calls; }
    // Each call as "target:dispid kind(args)", for instance
    // "app.2006:0 method(1)".
    std::vector<std::string> Described() const;
    // The description of the last failure the application itself raised.
    const std::string& LastFailure() const { return m_lastFailure; }

private:
    friend class JournalledDispatch;
    // Records the call; throws when it is the one to fail.
    void Record(const std::string& target, int dispid, automation::CallKind kind,
                std::span<const automation::Variant> args);

    std::vector<Call> m_calls;
    std::size_t m_failAt = 0;
    std::string m_lastFailure;
};

// A dispatch object seen through the journal: every call is recorded before
// it goes on, and every object it returns is journalled as well. The journal
// keeps the objects it returned, so they only observe it: owning it would
// make a cycle that nothing frees.
class JournalledDispatch : public automation::Dispatch {
public:
    JournalledDispatch(automation::DispatchRef inner, std::weak_ptr<CallJournal> journal,
                       std::string path)
        : m_inner(std::move(inner)), m_journal(std::move(journal)), m_path(std::move(path)) {}

    // The object itself, or null for null.
    static automation::DispatchRef Wrap(automation::DispatchRef inner,
                                        const std::shared_ptr<CallJournal>& journal,
                                        const std::string& path = "app");

    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) override;

private:
    automation::DispatchRef m_inner;
    std::weak_ptr<CallJournal> m_journal;
    std::string m_path;
};
