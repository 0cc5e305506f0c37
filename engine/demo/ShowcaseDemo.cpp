/*
 * Keeps a count, writes it into a label through a format string on start and on every change, and
 * plays the object's clip when there is one.
 */
#include "engine/demo/ShowcaseDemo.h"

namespace sh {

void ShowcaseDemo::start() {
  show();
  if (AudioSource* a = object().audio(); playOnStart && a && a->has_clip()) a->play();
}

void ShowcaseDemo::Count() {
  ++count;
  show();
  if (AudioSource* a = object().audio(); a && a->has_clip()) a->play();
}

void ShowcaseDemo::ResetCount() {
  count = 0;
  show();
}

void ShowcaseDemo::show() {
  if (!label) return;
  std::string text = format;
  const std::string n = std::to_string(count);
  // Each search resumes after the inserted number: "{} of {}" with count 7 becomes "7 of 7".
  for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + n.size()))
    text.replace(at, 2, n);
  label->set_text(text);
}

}  // namespace sh
