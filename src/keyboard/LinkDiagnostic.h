#pragma once

#include <QObject>
#include <QString>

#include <array>

// Why the keyboard link is (or is not) connected, as the studio explains it to the
// user: a short label for the status area and an explanation for its help text.
namespace LinkDiagnostics {
Q_NAMESPACE

// Raw values 0-9, in this order (heldByAnotherCopy, ours, last).
enum class LinkDiagnostic {
    idle,
    scanning,
    connecting,
    connected,
    bluetoothOff,
    bluetoothUnauthorized,
    ownedByAgent,
    systemConnectedNoConfigLink,
    noDeviceFound,
    heldByAnotherCopy,
};
Q_ENUM_NS(LinkDiagnostic)

inline constexpr std::array<LinkDiagnostic, 10> allCases{
    LinkDiagnostic::idle,         LinkDiagnostic::scanning,
    LinkDiagnostic::connecting,   LinkDiagnostic::connected,
    LinkDiagnostic::bluetoothOff, LinkDiagnostic::bluetoothUnauthorized,
    LinkDiagnostic::ownedByAgent, LinkDiagnostic::systemConnectedNoConfigLink,
    LinkDiagnostic::noDeviceFound, LinkDiagnostic::heldByAnotherCopy,
};

// The case's name ("ownedByAgent").
QString name(LinkDiagnostic diagnostic);
QString label(LinkDiagnostic diagnostic);
QString explanation(LinkDiagnostic diagnostic);

}  // namespace LinkDiagnostics

using LinkDiagnostic = LinkDiagnostics::LinkDiagnostic;
