#pragma once
// The base of every picture format: size, emptiness, streaming, change and progress
// notification. Drawing onto a canvas is added by the formats that draw.

#include <string>

#include "platform/core/Notifications.h"
#include "platform/core/Object.h"
#include "platform/core/Stream.h"

namespace quillon {

class Graphic : public Persistent {
public:
    virtual bool GetEmpty() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;

    virtual void LoadFromStream(Stream& stream) = 0;
    virtual void SaveToStream(Stream& stream) = 0;

    std::function<void(const Object* sender)> OnChange;
    ProgressHandler OnProgress;

    std::string ClassName() const override { return "TGraphic"; }

protected:
    void Changed();
    void Progress(const Object* sender, ProgressStage stage, int percent, bool redraw, const Rect& rect,
                  const std::string& message) const;
};

}  // namespace quillon
