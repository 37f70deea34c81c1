#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI module's component kinds (Canvas, Image, Text, Button, Slider, Toggle, FadeGroup,
// VerticalLayoutGroup) and the rectangle transform that canvases and "rect" blocks get.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
