#pragma once
// A Gerber X2 file as it is written: millimetres, format 4.6, absolute,
// coordinates from the board's origin. Apertures are defined when first
// used, object attributes are set only when they change, and everything
// goes to the stream at once: nothing of the file is held.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "FabDocument.h"

namespace pcb9host::fab {

// A length in host units as the 4.6 millimetre text of an aperture ("0.254000").
std::string MmText(double units);
// A text as a Gerber attribute field: printable ASCII kept; ",", "*", "%",
// "\" and every other character as \uXXXX (the Latin-1 byte's code).
std::string AttributeText(std::string_view latin1);

// One edge of a region's contour, to (X, Y) from the point before: straight,
// or along a circle about (CX, CY), counter-clockwise or not.
struct TContourEdge {
  double X = 0, Y = 0;
  bool Arc = false;
  double CX = 0, CY = 0;
  bool CounterClockwise = true;
};

class TGerberFile {
 public:
  TGerberFile(std::ostream& out, TOrigin origin) : Out_(out), Origin_(origin) {}

  // The file attributes and the format; `function` is .FileFunction's
  // value, `layer` the host layer's name (in a comment).
  void Begin(std::string_view function, bool positive, std::string_view creationDate,
             std::string_view layer);
  // The D code of a standard aperture ("C,0.254000") or, for `macroBody`
  // not empty, of an aperture macro of those primitives; `function` is its
  // .AperFunction (empty for none).
  int Aperture(const std::string& definition, std::string_view function,
               const std::string& macroBody = {});
  // .N, .C and .P of the objects that follow (empty values: not set).
  void Objects(const std::string& net, const std::string& component, const std::string& pin);
  void Flash(int code, double x, double y);
  void Line(int code, double x1, double y1, double x2, double y2);
  // Counter-clockwise about (cx, cy) from `start` to `end` degrees (a whole
  // circle when they are a turn apart).
  void Arc(int code, double cx, double cy, double radius, double start, double end);
  // A region; `note`, when given, is written in a comment right before it
  // (what the region is: "Pour", "Split plane").
  void Region(double startX, double startY, const std::vector<TContourEdge>& edges,
              std::string_view note = {});
  void Polarity(bool dark);
  void End();

 private:
  void Select(int code);
  void Move(double x, double y, const char* operation);
  int64_t Gx(double x) const;
  int64_t Gy(double y) const;

  std::ostream& Out_;
  TOrigin Origin_;
  std::map<std::string, int> Apertures_;  // function + definition: D code
  int NextCode_ = 10;
  int Current_ = 0;
  bool Dark_ = true;
  std::string Attributes_;  // the object attributes in force
  int Interpolation_ = 0;   // 1 linear, 2 clockwise, 3 counter-clockwise
};

}  // namespace pcb9host::fab
