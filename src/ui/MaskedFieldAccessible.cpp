// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskedFieldAccessible.h"

#include <QAccessible>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace {

// Qt's interface of the item, with every way to the text masked while the field is.
class MaskedFieldInterface : public QAccessibleQuickItem
{
public:
    explicit MaskedFieldInterface(QQuickTextInput* input)
        : QAccessibleQuickItem(input)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // Follows the echo mode as "Show" and "Hide" change it.
        state.passwordEdit = masked();
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        if (!masked()) {
            return QAccessibleQuickItem::text(type);
        }
        switch (type) {
        case QAccessible::Name: {
            const QString name = QAccessibleQuickItem::text(type);
            return name.isEmpty() ? input()->property(MaskedFieldAccessibility::LabelProperty).toString() : name;
        }
        case QAccessible::Value:
            return MaskedFieldAccessibility::mask(*input());
        case QAccessible::Description:
            return QAccessibleQuickItem::text(type);
        default:
            // Nothing else Qt may add later comes from the text.
            return QString();
        }
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (!masked()) {
            return QAccessibleQuickItem::text(startOffset, endOffset);
        }
        return MaskedFieldAccessibility::mask(*input()).mid(startOffset, endOffset - startOffset);
    }

    // Qt's generic forms loop forever looking for a word in a row of mask characters; the mask
    // is one unit here, but for characters.
    QString textBeforeOffset(int offset,
                             QAccessible::TextBoundaryType boundaryType,
                             int* startOffset,
                             int* endOffset) const override
    {
        if (!masked()) {
            return QAccessibleQuickItem::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        }
        return maskedRange(Side::Before, offset, boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset,
                            QAccessible::TextBoundaryType boundaryType,
                            int* startOffset,
                            int* endOffset) const override
    {
        if (!masked()) {
            return QAccessibleQuickItem::textAfterOffset(offset, boundaryType, startOffset, endOffset);
        }
        return maskedRange(Side::After, offset, boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset,
                         QAccessible::TextBoundaryType boundaryType,
                         int* startOffset,
                         int* endOffset) const override
    {
        if (!masked()) {
            return QAccessibleQuickItem::textAtOffset(offset, boundaryType, startOffset, endOffset);
        }
        return maskedRange(Side::At, offset, boundaryType, startOffset, endOffset);
    }

    int characterCount() const override
    {
        return masked() ? input()->text().size() : QAccessibleQuickItem::characterCount();
    }

private:
    enum class Side { Before, At, After };

    // The part of the mask before, at or after the offset: a character, or for any longer unit the
    // whole mask at it and nothing on either side.
    QString maskedRange(
        Side side, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
    {
        const QString text = MaskedFieldAccessibility::mask(*input());
        const int size = text.size();
        offset = qBound(0, offset, size);
        int start = 0;
        int end = 0;
        if (boundaryType == QAccessible::CharBoundary) {
            switch (side) {
            case Side::Before:
                start = qMax(0, offset - 1);
                end = offset;
                break;
            case Side::At:
                start = offset;
                end = qMin(size, offset + 1);
                break;
            case Side::After:
                start = qMin(size, offset + 1);
                end = qMin(size, offset + 2);
                break;
            }
        } else {
            start = side == Side::After ? size : 0;
            end = side == Side::Before ? 0 : size;
        }
        if (startOffset) {
            *startOffset = start;
        }
        if (endOffset) {
            *endOffset = end;
        }
        return text.mid(start, end - start);
    }

    QQuickTextInput* input() const { return static_cast<QQuickTextInput*>(object()); }
    bool masked() const { return object() && MaskedFieldAccessibility::masked(*input()); }
};

QAccessibleInterface* maskedFieldFactory(const QString& /*className*/, QObject* object)
{
    auto* input = qobject_cast<QQuickTextInput*>(object);
    // As Qt's own factory: an item without accessibility has no interface.
    if (!input || !QQuickItemPrivate::get(input)->isAccessible) {
        return nullptr;
    }
    return new MaskedFieldInterface(input);
}

} // namespace

namespace MaskedFieldAccessibility {

void install()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&maskedFieldFactory);
    }
}

bool masked(const QQuickTextInput& input)
{
    const QQuickTextInput::EchoMode mode = input.echoMode();
    return mode == QQuickTextInput::Password || mode == QQuickTextInput::PasswordEchoOnEdit
        || mode == QQuickTextInput::NoEcho;
}

QString mask(const QQuickTextInput& input)
{
    if (input.echoMode() == QQuickTextInput::NoEcho) {
        return QString();
    }
    // The mask character even while PasswordEchoOnEdit shows the text on screen: the bus carries
    // it further than the screen does.
    QString character = input.passwordCharacter();
    if (character.isEmpty()) {
        character = QStringLiteral("\u2022");
    }
    return character.left(1).repeated(input.text().size());
}

} // namespace MaskedFieldAccessibility
