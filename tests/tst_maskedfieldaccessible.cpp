// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskedFieldAccessible.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

const QString Key = QStringLiteral("k3y-Secret-42");

// Sets the field's echo mode by its name in QML (TextInput.Password, ...).
void setEchoMode(QQuickItem* field, const char* mode)
{
    const QMetaObject* meta = field->metaObject();
    const QMetaEnum modes = meta->enumerator(meta->indexOfEnumerator("EchoMode"));
    QVERIFY(field->setProperty("echoMode", modes.keyToValue(mode)));
}

// Types the key into the focused field, a key at a time as the user does.
void typeKey(QWindow* window)
{
    for (const QChar character : Key) {
        QTest::keyClick(window, character.toLatin1());
    }
}

} // namespace

// A Qt Quick text field as the accessibility bus reads it: masked, it is a named password text
// whose every text is the mask; shown, it is Qt's own.
class TestMaskedFieldAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyNeverLeaves_data();
    void keyNeverLeaves();
    void followsShowAndHide();

private:
    // Every text the interface gives: its texts of each kind, its text ranges and the text around
    // each offset.
    static QStringList everyText(QAccessibleInterface* field);

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_field = nullptr;
};

void TestMaskedFieldAccessible::initTestCase()
{
    // As a screen reader's bridge does: Qt Quick fills in roles and states only while it is on.
    QAccessible::setActive(true);
    MaskedFieldAccessibility::install();
    MaskedFieldAccessibility::install();
}

void TestMaskedFieldAccessible::init()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(200, 50);
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick 2.12\nimport QtQuick.Controls 2.2\n"
                      "TextField {\n"
                      "    property string accessibleLabel: \"API key\"\n"
                      "    width: 200; height: 30\n"
                      "    echoMode: TextInput.Password\n"
                      "    Accessible.role: Accessible.EditableText\n"
                      "    Accessible.name: \"API key\"\n"
                      "    Accessible.description: \"Your account's token\"\n"
                      "}\n",
                      QUrl());
    m_field = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(m_field, qPrintable(component.errorString()));
    m_field->setParent(m_window.get());
    m_field->setParentItem(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_field->forceActiveFocus();
}

void TestMaskedFieldAccessible::cleanup()
{
    m_window.reset();
    m_field = nullptr;
}

QStringList TestMaskedFieldAccessible::everyText(QAccessibleInterface* field)
{
    QStringList texts;
    for (const QAccessible::Text type : {QAccessible::Name,
                                         QAccessible::Description,
                                         QAccessible::Value,
                                         QAccessible::Help,
                                         QAccessible::Accelerator}) {
        texts << field->text(type);
    }
    QAccessibleTextInterface* text = field->textInterface();
    if (!text) {
        return texts;
    }
    const int count = text->characterCount();
    texts << text->text(0, count) << text->text(0, -1);
    for (int offset = 0; offset <= count; ++offset) {
        for (const auto boundary : {QAccessible::CharBoundary,
                                    QAccessible::WordBoundary,
                                    QAccessible::LineBoundary,
                                    QAccessible::NoBoundary}) {
            int start = 0;
            int end = 0;
            texts << text->textAtOffset(offset, boundary, &start, &end)
                  << text->textBeforeOffset(offset, boundary, &start, &end)
                  << text->textAfterOffset(offset, boundary, &start, &end);
        }
    }
    return texts;
}

void TestMaskedFieldAccessible::keyNeverLeaves_data()
{
    QTest::addColumn<QByteArray>("echoMode");

    QTest::newRow("password") << QByteArray("Password");
    // This mode shows the text on screen while it is edited; the bus still gets only the mask.
    QTest::newRow("password shown while edited") << QByteArray("PasswordEchoOnEdit");
}

void TestMaskedFieldAccessible::keyNeverLeaves()
{
    QFETCH(QByteArray, echoMode);

    setEchoMode(m_field, echoMode.constData());
    // Typed, as the user does: the field sees each key.
    typeKey(m_window.get());
    QCOMPARE(m_field->property("text").toString(), Key);

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(m_field);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QVERIFY(field->state().passwordEdit);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("API key"));
    QCOMPARE(field->text(QAccessible::Description), QStringLiteral("Your account's token"));
    QVERIFY(field->textInterface());
    // Its length says the typing arrived; its characters are all the mask.
    const QString value = field->textInterface()->text(0, field->textInterface()->characterCount());
    QCOMPARE(value.size(), Key.size());
    QCOMPARE(value, QString(Key.size(), value.at(0)));
    QVERIFY(!Key.contains(value.at(0)));
    // A word or a line of it is the whole mask, found at once.
    int start = -1;
    int end = -1;
    QCOMPARE(field->textInterface()->textAtOffset(3, QAccessible::WordBoundary, &start, &end), value);
    QCOMPARE(start, 0);
    QCOMPARE(end, Key.size());
    for (const QString& text : everyText(field)) {
        for (int size = 4; size <= Key.size(); ++size) {
            for (int start = 0; start + size <= Key.size(); ++start) {
                QVERIFY2(!text.contains(Key.mid(start, size)), qPrintable(text));
            }
        }
    }
}

// "Show" reveals the key on screen, and then to the bus as Qt gives it; "Hide" masks it again,
// on the interface a screen reader already holds.
void TestMaskedFieldAccessible::followsShowAndHide()
{
    typeKey(m_window.get());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(m_field);
    QVERIFY(field);
    QVERIFY(!everyText(field).join(QLatin1Char('\n')).contains(Key));

    setEchoMode(m_field, "Normal");
    QCOMPARE(QAccessible::queryAccessibleInterface(m_field), field);
    QVERIFY(!field->state().passwordEdit);
    QCOMPARE(field->text(QAccessible::Value), Key);
    QCOMPARE(field->textInterface()->text(0, Key.size()), Key);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("API key"));

    setEchoMode(m_field, "Password");
    QVERIFY(field->state().passwordEdit);
    QVERIFY(!everyText(field).join(QLatin1Char('\n')).contains(Key));
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("API key"));
}

QTEST_MAIN(TestMaskedFieldAccessible)
#include "tst_maskedfieldaccessible.moc"
