// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AccessibleControls.h"

#include "ColorButton.h"
#include "LinkingStaticText.h"
#include "Nub.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

#include <limits>

namespace {

// Shows a Nub to screen readers as a splitter whose value is its position along one axis. The
// limits come from whatever answers the nub's GetBounds signal.
class NubAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit NubAccessible(Nub* nub)
        : QAccessibleWidget(nub, QAccessible::Splitter)
    { }

    // Hands out the value interface so a screen reader can read and set the position. Any other
    // interface type goes to the widget's default handling.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(nub()->Position());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return nub()->Position(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Turns the requested absolute position into a move along the nub's axis: a nub at 40
        // asked for 55 moves by 15.
        const int by = value.toInt() - nub()->Position();
        if (vertical())
            nub()->MoveBy(0, by);
        else
            nub()->MoveBy(by, 0);
    }
    QVariant maximumValue() const override
    {
        // The limits start at 0 and half the largest int, and any connected slot may narrow them
        // through the references. The highest position keeps the nub inside the far edge: with
        // right at 500 and a width of 6, it is 494.
        int left = 0, top = 0, right = std::numeric_limits<int>::max() / 2, bottom = right;
        Q_EMIT nub()->GetBounds(left, top, right, bottom);
        return vertical() ? bottom - nub()->height() : right - nub()->width();
    }
    QVariant minimumValue() const override
    {
        int left = 0, top = 0, right = std::numeric_limits<int>::max() / 2, bottom = right;
        Q_EMIT nub()->GetBounds(left, top, right, bottom);
        // The lowest position is the near edge of the limits on the nub's axis.
        return vertical() ? top : left;
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    Nub* nub() const { return static_cast<Nub*>(widget()); }
    // A Constraint that starts with v or V means vertical; anything else, empty included, means
    // horizontal.
    bool vertical() const { return nub()->Constraint.startsWith(u'v', Qt::CaseInsensitive); }
};

// A control that acts on a click: the press action does what the click does.
class PressableAccessible final : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }

    QString text(QAccessible::Text t) const override
    {
        QString result = QAccessibleWidget::text(t);
        // A link that has no accessible name of its own is named by its text.
        if (t == QAccessible::Name && result.isEmpty()) {
            if (auto* link = qobject_cast<LinkingStaticText*>(widget()))
                result = link->text();
        }
        // For a link the value is its text; for a swatch it is its fill colour's name in the
        // "#rrggbb" form.
        if (t == QAccessible::Value) {
            if (auto* link = qobject_cast<LinkingStaticText*>(widget()))
                result = link->text();
            else if (auto* swatch = qobject_cast<ColorButton*>(widget()))
                result = swatch->FillColor().name();
        }
        return result;
    }

    // Press is the only action offered, and doAction ignores any other name.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        // A link opens directly; any other widget gets a synthesized press and release at its
        // centre.
        if (auto* link = qobject_cast<LinkingStaticText*>(widget())) {
            link->OpenLink();
            return;
        }
        // The swatch opens its colour picker on mouse-up wherever the pointer is; its middle will do.
        const QPointF middle(widget()->width() / 2.0, widget()->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, middle, widget()->mapToGlobal(middle), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, widget()->mapToGlobal(middle), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

// Picks the accessible interface by class name. It returns null for non-widgets and for other
// classes, which leaves them to Qt's defaults.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("Nub"))
        return new NubAccessible(static_cast<Nub*>(widget));
    if (className == QLatin1String("LinkingStaticText"))
        return new PressableAccessible(widget, QAccessible::Link);
    if (className == QLatin1String("ColorButton"))
        return new PressableAccessible(widget, QAccessible::Button);
    // A ChasingArrows widget needs no behaviour of its own, only the animation role.
    if (className == QLatin1String("ChasingArrows"))
        return new QAccessibleWidget(widget, QAccessible::Animation);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    // The function-local static runs the installation only once, so later calls do not register
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed)
}
