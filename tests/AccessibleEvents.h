#pragma once
// Records the accessibility events the grids send (focus, model reset), as
// a screen reader would receive them, through the grids' spy
// (SetGridAccessibleEventSpy): Qt delivers events only while assistive
// technology is active, which a test cannot make so on its own (offscreen
// has no accessibility; on X it takes an AT-SPI bus, as the AT-SPI test of
// the X server stage has). The widgets' own events (names of controls)
// are not recorded; tests read the names themselves.

#include "platform/controls/GridAccessible.h"

#include <QAccessible>
#include <QString>
#include <vector>

struct TSeenAccessEvent {
    QAccessible::Event Type = QAccessible::InvalidEvent;
    // The object the event names (the grid for its cells' events).
    QObject* Object = nullptr;
    QAccessible::Role Role = QAccessible::NoRole;
    QString Name;
    // A cell's place in the table; -1 for anything else.
    int Row = -1;
    int Column = -1;
};

class TAccessibleEvents {
public:
    std::vector<TSeenAccessEvent> Events;

    TAccessibleEvents() {
        Current = this;
        SetGridAccessibleEventSpy(&Record);
    }
    ~TAccessibleEvents() {
        SetGridAccessibleEventSpy(nullptr);
        Current = nullptr;
    }
    TAccessibleEvents(const TAccessibleEvents&) = delete;
    TAccessibleEvents& operator=(const TAccessibleEvents&) = delete;

    std::vector<TSeenAccessEvent> OfType(QAccessible::Event Type) const {
        std::vector<TSeenAccessEvent> seen;
        for (const TSeenAccessEvent& e : Events)
            if (e.Type == Type) seen.push_back(e);
        return seen;
    }
    // The last focus event (a default one when there was none).
    TSeenAccessEvent LastFocus() const {
        const auto focus = OfType(QAccessible::Focus);
        return focus.empty() ? TSeenAccessEvent{} : focus.back();
    }
    void Clear() { Events.clear(); }

private:
    static void Record(QAccessibleEvent* Event) {
        if (!Current) return;
        TSeenAccessEvent seen;
        seen.Type = Event->type();
        seen.Object = Event->object();
        if (QAccessibleInterface* iface = Event->accessibleInterface()) {
            seen.Role = iface->role();
            seen.Name = iface->text(QAccessible::Name);
            if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
                seen.Row = cell->rowIndex();
                seen.Column = cell->columnIndex();
            }
        }
        Current->Events.push_back(seen);
    }

    static inline TAccessibleEvents* Current = nullptr;
};
