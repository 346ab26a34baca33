#pragma once
// A fixture that runs its tests under the Brazilian locale (decimal commas)
// when the machine has one, and puts the old locale back afterwards: number
// texts must use a decimal point whatever the user's locale.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kvtest {

class BrazilianLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
        active_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    std::string saved_;
    bool active_ = false;
};

} // namespace kvtest
