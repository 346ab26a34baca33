#pragma once
// The mouse tools every construction window shares: the text mode's drags (a free
// text label, a point's label, a measurement text), the picture drag of the paste
// mode, and the coordinates shown while the button is held.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/MouseTool.h"
#include "kernel/Records.h"
#include "view/Labels.h"
#include "view/MouseModes.h"

namespace kv {

// What these tools ask of a construction window beyond the common host.
class TFigureToolHost : public TMouseToolHost {
public:
    // --- hit tests ---
    // The first shown free text label at the pixel.
    virtual TLabelHit TextLabelAt(TPoint pixel) const = 0;
    // The first shown point label whose box holds the pixel, -1.
    virtual int16_t PointLabelAt(TPoint pixel) const = 0;
    // The first shown measurement text whose box holds the pixel, -1.
    virtual int MeasureAt(TPoint pixel) const = 0;
    // The first picture whose pixel rectangle holds the pixel: its sequence id, the
    // pixel's offset in it and its size; -1 when none.
    virtual int32_t PictureAt(TPoint pixel, TPoint* offset, TSize* size) const = 0;
    // The first defined point within 5 pixels of the pixel's world point, -1.
    virtual int16_t PointNearPixel(TPoint pixel) const = 0;
    // Whether the pixel lies in the drawing area.
    virtual bool InDrawingArea(TPoint pixel) const = 0;
    // Whether a label's box dragged to this top-left corner stays there.
    virtual bool LabelBoxLands(TPoint topLeft) const = 0;

    // --- what the tools change ---
    // The moves below leave the document's modified mark alone and answer whether
    // anything moved: the drag commits its change once, at the release.
    virtual TLabelList& Measures() = 0;
    virtual const TTextLabel& TextLabel(int index) const = 0;
    // Free text label `index` gets its box's top-left corner at the pixel.
    virtual bool MoveTextLabel(int index, TPoint topLeft) = 0;
    // Measurement text `index` gets its top-left corner at the pixel; one attached
    // to the frame becomes fixed in the figure.
    virtual bool MoveMeasure(int index, TPoint topLeft) = 0;
    // The picture with this sequence id gets its top-left corner at the pixel.
    virtual bool MovePicture(int32_t sequenceId, TPoint topLeft) = 0;
    // The paste mode's own click: the picture dialog, or the clipboard's picture.
    virtual void EditPicture(TPoint pixel) = 0;
    // The text mode's right press: renames the point whose label holds the pixel
    // (false when no label is there), attaches the measurement text there (false
    // when none), or edits the free text label there or writes a new one.
    virtual bool RenamePointAt(TPoint pixel) = 0;
    virtual bool AttachMeasureAt(TPoint pixel) = 0;
    virtual void EditTextLabel(TPoint pixel) = 0;
    // The point's coordinates as the window writes them, beside the pixel.
    virtual void DrawPointCoordinates(TDeviceContext& dc, int16_t point, TPoint pixel) = 0;
};

// Mode 123: a free text label, a point's label or a measurement text, in that order.
std::unique_ptr<TMouseTool> MakeTextModeTool(TFigureToolHost& host, int16_t mode);
// Mode 124: the picture under the mouse is dragged; elsewhere the click pastes.
std::unique_ptr<TMouseTool> MakePictureTool(TFigureToolHost& host, int16_t mode);
// The coordinates of the point under the mouse, shown until the release.
std::unique_ptr<TMouseTool> MakeCoordinatesTool(TFigureToolHost& host, int16_t mode);

// The engine's rows, under every kind's own.
std::span<const TToolRow<TFigureToolHost>> EngineToolRows();

} // namespace kv
