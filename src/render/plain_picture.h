// The plain magnified picture, without grid, marker or drag overlay, in the
// screen's format from client (0, 0): what Copy Image and snapshots export.
// It is made from the frame's source copy when it is asked for, once for each
// picture the frame captures, and never by an update of the view.
#pragma once

#include <memory>

#include "foundation/offscreen_bitmap.h"

class ViewFrame;

class PlainPicture {
public:
    PlainPicture();
    ~PlainPicture();
    PlainPicture(const PlainPicture&) = delete;
    PlainPicture& operator=(const PlainPicture&) = delete;

    // Pictures come from frame, which must outlive the use of this one.
    void Attach(const ViewFrame& frame, const RECT& bounds);
    void Detach();

    // The picture of the frame's latest capture; throws CException if it
    // cannot be made.
    OffscreenBitmap& Get();
    OffscreenBitmap* operator->() { return &Get(); }
    explicit operator bool() const { return bitmap != nullptr; }

private:
    const ViewFrame* frame;
    std::unique_ptr<OffscreenBitmap> bitmap;
    // The frame's picture count when this picture was made.
    unsigned madeFrom;
};
