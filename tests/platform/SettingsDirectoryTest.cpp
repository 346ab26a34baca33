/*
 * Checks that the settings directory exists, is the one KORVANE_CONFIG_DIR names, and ends in a
 * slash.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/SettingsDirectory.h"

TEST(SettingsDirectory, FollowsEnvironmentAndEndsWithSeparator) {
    std::string dir = kv::SettingsDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // cleanPath drops a trailing slash, so the variable may be set with or without one.
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(dir)),
              QDir::cleanPath(qEnvironmentVariable("KORVANE_CONFIG_DIR")));
    EXPECT_TRUE(QDir(QString::fromStdString(dir)).exists());
}
