#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include "platform/Application.h"
#include "platform/Resources.h"

TEST(ApplicationIcon, TheProgramIconIsCompiledIn) {
    EXPECT_EQ(kv::LoadString(999), "FIGRICON");
    ASSERT_TRUE(kv::SetApplicationIcon(kv::LoadString(999)));
    // It is drawn once the event loop runs, after the first window is shown.
    kv::ProcessPendingEvents();
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(kv::SetApplicationIcon("NOICON"));
    EXPECT_FALSE(kv::SetApplicationIcon(""));
}
