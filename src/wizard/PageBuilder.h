#pragma once
// Builds the widgets of the catalogue onto the client area, one per row, and keeps
// them by name. Pages start hidden and are stacked in the layering order.

#include "wizard/Catalogue.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

namespace korvel {

// The substitute for MS Sans Serif 8.25 pt: Liberation Sans (the default sans serif
// when it is missing) at 10 logical pixels. Liberation Sans runs wider than MS Sans
// Serif; at 11 pixels "Sample size" and the spacing page's texts outgrow their labels.
QFont CatalogueFont(bool bold);

class BuiltControls
{
public:
    // The widget of a catalogue row, or nullptr for a name that is not in it.
    QWidget* widget(const QString& name) const { return m_widgets.value(name, nullptr); }
    template <class T>
    T* get(const QString& name) const
    {
        return qobject_cast<T*>(widget(name));
    }
    void add(const QString& name, QWidget* w) { m_widgets.insert(name, w); }

private:
    QHash<QString, QWidget*> m_widgets;
};

// Creates every row of rows on clientArea (which owns them) and returns them by name.
BuiltControls BuildControls(QWidget* clientArea, std::span<const ControlRow> rows,
                            std::span<const char* const> layering);

} // namespace korvel
