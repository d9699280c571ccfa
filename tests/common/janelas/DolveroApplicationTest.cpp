/*
 * Checks that an exception escaping a widget's event handler stops at the application object and
 * reaches the installed error handler instead of leaving the event loop. The fixture installs a
 * handler that records the sender and the texts, and each test compares that record with what the
 * throwing widget did. main must build the application object first, since both tests rely on the
 * way it delivers events.
 */
#include "common/janelas/DolveroApplication.h"
#include "common/janelas/HandlerGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;

namespace {

// A handler written without its own guard: the application object is the last
// resort.
class UnguardedWidget : public QWidget
{
public:
    int keys = 0;
    int customEvents = 0;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        // Counted before the throw, so the count proves the handler ran although it never returns
        // normally.
        ++keys;
        throw std::runtime_error("Falha na operação!!!");
    }

    void customEvent(QEvent *) override
    {
        ++customEvents;
        throw std::runtime_error("evento");
    }
};

struct Reported
{
    QObject *sender = nullptr;
    QStringList texts;
};

class DolveroApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous_ = setErrorHandler([this](QObject *sender, const std::exception &error) {
            reported.sender = sender;
            reported.texts << exceptionText(error);
        });
    }
    // The installed lambda captures this, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override { setErrorHandler(std::move(previous_)); }

    Reported reported;

private:
    ErrorHandler previous_;
};

TEST_F(DolveroApplicationTest, ExceptionFromAKeyHandlerIsReportedNotPropagated)
{
    UnguardedWidget widget;
    EXPECT_NO_THROW(QTest::keyClick(&widget, Qt::Key_A));
    EXPECT_EQ(widget.keys, 1);
    EXPECT_EQ(reported.sender, &widget);
    EXPECT_EQ(reported.texts, QStringList{QStringLiteral("Falha na operação!!!")});
}

TEST_F(DolveroApplicationTest, ExceptionFromAPostedEventDoesNotLeaveTheEventLoop)
{
    UnguardedWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    // The second event shows that the throw from the first does not stop the rest of the queue.
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    EXPECT_NO_THROW(QCoreApplication::sendPostedEvents(&widget, QEvent::User));
    EXPECT_EQ(widget.customEvents, 2);
    EXPECT_EQ(reported.texts.size(), 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is built, because Qt picks its platform plugin there; a
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DolveroApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
