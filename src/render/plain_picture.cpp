/*
 * Makes the plain picture on demand: Get redraws it only when the frame's picture count differs
 * from madeFrom.
 */
#include "render/plain_picture.h"

#include "render/view_frame.h"

PlainPicture::PlainPicture() : frame(nullptr), madeFrom(0) {}

PlainPicture::~PlainPicture() {}

void PlainPicture::Attach(const ViewFrame& newFrame, const RECT& bounds) {
    frame = &newFrame;
    bitmap.reset(new OffscreenBitmap(newFrame.WindowHandle(), bounds));
    madeFrom = newFrame.PictureCount();
}

void PlainPicture::Detach() {
    bitmap.reset();
    frame = nullptr;
}

OffscreenBitmap& PlainPicture::Get() {
    if (frame != nullptr && frame->PictureCount() != madeFrom) {
        frame->DrawPlainPicture(*bitmap);
        // Set only after the drawing returns, so after a throw the next Get tries again.
        madeFrom = frame->PictureCount();
    }
    return *bitmap;
}
