#pragma once
// TEST DOUBLE: the window's part of a command host, for a module double that answers
// only what its module asks. Whatever else the module asks of its window fails the
// test; the double overrides what it expects, and gives the figure, the history and
// the step site.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/commands/CommandHost.h"

namespace kvtest {

template <class Host> struct TWindowPartStub : Host {
    kv::TPenAttr StyleBoxPen() override {
        ADD_FAILURE() << "the style box's pen";
        return {};
    }
    void ShowCode(int16_t code) override { ADD_FAILURE() << "code " << code << " shown"; }
    kv::TWindow* DialogParent() override { return nullptr; }
    void FitViewToFigure() override { ADD_FAILURE() << "the view fitted"; }
    void RedrawLayer(int layer) override { ADD_FAILURE() << "layer " << layer << " redrawn"; }
    void Repaint() override { ADD_FAILURE() << "a repaint"; }
    void MarkModified() override { ADD_FAILURE() << "the document marked"; }
    void UpdateMenu(int) override { ADD_FAILURE() << "the menu updated"; }
    void RefreshObjectDialogs() override { ADD_FAILURE() << "the object dialogs refreshed"; }
    void ShowDoUndoDialog(const kv::TDoUndoRequest& request) override {
        ADD_FAILURE() << "the dialog " << request.resource << " shown";
    }
};

} // namespace kvtest
