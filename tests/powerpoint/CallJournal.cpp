/*
 * Puts a recording layer between a caller and the application's objects.
 * JournalledDispatch::Invoke records a call, forwards it to the inner object and wraps a returned
 * object under a longer path, so calls on that object are recorded too. Record can stop a call by
 * throwing before it is forwarded.
 */
#include "powerpoint/CallJournal.h"

#include "automation/AutomationError.h"

namespace {

// Text is quoted, so "1" and 1 look different in a line.
std::string Describe(const automation::Variant& value) {
    if (value.IsText()) {
        return '"' + value.AsText() + '"';
    }
    if (value.IsInt()) {
        return std::to_string(value.AsInt());
    }
    return value.IsEmpty() ? "empty" : "other";
}

}  // namespace

void CallJournal::Record(const std::string& target, int dispid, automation::CallKind kind,
                         std::span<const automation::Variant> args) {
    m_calls.push_back(Call{target, dispid, kind, {args.begin(), args.end()}, {}});
    // The call is stored before this check, so a failed call is listed too. With 2 calls recorded,
    // FailCall(1) sets m_failAt to 3 and the next call matches. The size is at least 1 here, so 0
    // means no failure.
    if (m_calls.size() == m_failAt) {
        throw automation::AutomationError(kInjectedFailure);
    }
}

std::vector<std::string> CallJournal::Described() const {
    std::vector<std::string> lines;
    for (const Call& call : m_calls) {
        std::string line = call.target + ":" + std::to_string(call.dispid) + " " +
                           automation::CallKindName(call.kind);
        if (!call.args.empty()) {
            line += "(";
            for (std::size_t i = 0; i < call.args.size(); ++i) {
                line += (i > 0 ? ", " : "") + Describe(call.args[i]);
            }
            line += ")";
        }
        lines.push_back(line);
    }
    return lines;
}

automation::DispatchRef JournalledDispatch::Wrap(automation::DispatchRef inner,
                                                 const std::shared_ptr<CallJournal>& journal,
                                                 const std::string& path) {
    if (inner == nullptr) {
        return nullptr;
    }
    return std::make_shared<JournalledDispatch>(std::move(inner), journal, path);
}

automation::Variant JournalledDispatch::Invoke(int dispid, automation::CallKind kind,
                                               std::span<const automation::Variant> args) {
    const std::shared_ptr<CallJournal> journal = m_journal.lock();
    if (journal == nullptr) {
        // The test is over; what is left of the page still reaches the application.
        return m_inner->Invoke(dispid, kind, args);
    }
    // Taken before Record appends, so it is this call's own position even if the call sets off
    // others.
    const std::size_t index = journal->m_calls.size();
    journal->Record(m_path, dispid, kind, args);
    automation::Variant result;
    try {
        result = m_inner->Invoke(dispid, kind, args);
    } catch (const automation::AutomationError& error) {
        // An injected failure is thrown by Record, outside this try, and so does not end up here.
        journal->m_lastFailure = error.Description();
        throw;
    }
    if (result.IsDispatch()) {
        result = Wrap(result.AsDispatch(), journal, m_path + "." + std::to_string(dispid));
    }
    // The journal may have been cleared by what the call set off.
    if (index < journal->m_calls.size()) {
        journal->m_calls[index].result = result;
    }
    return result;
}
