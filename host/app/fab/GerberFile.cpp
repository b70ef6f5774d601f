/*
 * Writes a Gerber file straight to a stream, in millimetres and format 4.6, measured from the
 * board origin. It remembers the state the file has already set so that it never writes the same
 * thing twice: the aperture codes given out, the selected aperture, the interpolation mode, the
 * polarity and the object attributes in force. A caller runs Begin, then any drawing calls, then
 * End. Each drawing call selects its aperture and states its interpolation mode only when these
 * differ from what the file already has.
 */
#include "GerberFile.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace pcb9host::fab {

namespace {

// Gerber integers of format 4.6 in millimetres are nanometres: 2.54 of
// them to a host unit (1/10000 mil).
constexpr double kNmPerUnit = 2.54;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

void AppendNumber(std::string& out, int64_t value) { out += std::to_string(value); }

}  // namespace

std::string MmText(double units) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", units * kMmPerUnit);
  std::string s = text;
  // A negative value that rounds to zero, such as "-0.000000", loses its minus sign.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string AttributeText(std::string_view latin1) {
  std::string out;
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != ',' && c != '*' && c != '%' && c != '\\') {
      out += c;
      continue;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04X", byte);
    out += code;
  }
  return out;
}

int64_t TGerberFile::Gx(double x) const {
  // The origin is subtracted before scaling. With an Origin_.X of 1000 and an x of 1100, the
  // result is llround(100 * 2.54) = 254.
  return std::llround((x - static_cast<double>(Origin_.X)) * kNmPerUnit);
}
int64_t TGerberFile::Gy(double y) const {
  return std::llround((y - static_cast<double>(Origin_.Y)) * kNmPerUnit);
}

void TGerberFile::Begin(std::string_view function, bool positive, std::string_view creationDate,
                        std::string_view layer) {
  Out_ << "%TF.GenerationSoftware,pcb9,pcb9-host,1.0*%\n"
       << "%TF.CreationDate," << creationDate << "*%\n"
       << "%TF.Part,Single*%\n"
       << "%TF.FileFunction," << function << "*%\n"
       << "%TF.FilePolarity," << (positive ? "Positive" : "Negative") << "*%\n"
       << "G04 Layer " << layer << "*\n"
       << "%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\nG75*\n";
}

// The cache key joins the function, the definition and the macro body. The same shape used with a
// different .AperFunction therefore gets its own code. Codes start at 10, so 0 never names an
// aperture, and callers use 0 to mean "nothing drawn".
int TGerberFile::Aperture(const std::string& definition, std::string_view function,
                          const std::string& macroBody) {
  std::string key(function);
  key += '|';
  key += definition;
  key += macroBody;
  if (auto found = Apertures_.find(key); found != Apertures_.end()) return found->second;
  const int code = NextCode_++;
  Apertures_.emplace(key, code);
  // A macro is named "M" followed by its own D code, so each macro body is defined once, right
  // before the one aperture that uses it.
  if (!macroBody.empty()) Out_ << "%AMM" << code << "*\n" << macroBody << "%\n";
  if (!function.empty()) Out_ << "%TA.AperFunction," << function << "*%\n";
  Out_ << "%ADD" << code;
  if (macroBody.empty())
    Out_ << definition;
  else
    Out_ << 'M' << code;
  Out_ << "*%\n";
  if (!function.empty()) Out_ << "%TD.AperFunction*%\n";
  return code;
}

// Each call writes the full set again, after a %TD that clears the previous set, and only when the
// set differs from the one in force. Runs of objects that share a net and owner therefore cost
// nothing.
void TGerberFile::Objects(const std::string& net, const std::string& component, const std::string& pin) {
  std::string attributes;
  if (!net.empty()) attributes += "%TO.N," + AttributeText(net) + "*%\n";
  if (!component.empty()) attributes += "%TO.C," + AttributeText(component) + "*%\n";
  // A .P attribute needs a component reference, so a pin without a component writes no .P.
  if (!pin.empty() && !component.empty())
    attributes += "%TO.P," + AttributeText(component) + "," + AttributeText(pin) + "*%\n";
  if (attributes == Attributes_) return;
  if (!Attributes_.empty()) Out_ << "%TD*%\n";
  Out_ << attributes;
  Attributes_ = std::move(attributes);
}

void TGerberFile::Select(int code) {
  if (code == Current_) return;
  Out_ << 'D' << code << "*\n";
  Current_ = code;
}

void TGerberFile::Move(double x, double y, const char* operation) {
  Out_ << 'X' << Gx(x) << 'Y' << Gy(y) << operation << "*\n";
}

void TGerberFile::Flash(int code, double x, double y) {
  Select(code);
  Move(x, y, "D03");
}

void TGerberFile::Line(int code, double x1, double y1, double x2, double y2) {
  Select(code);
  // G01 is written only when the mode changes. Region and Arc leave the mode in another state when
  // they finish.
  if (Interpolation_ != 1) {
    Out_ << "G01*\n";
    Interpolation_ = 1;
  }
  Move(x1, y1, "D02");
  Move(x2, y2, "D01");
}

void TGerberFile::Arc(int code, double cx, double cy, double radius, double start, double end) {
  Select(code);
  const double sx = cx + radius * std::cos(Radians(start)), sy = cy + radius * std::sin(Radians(start));
  // A difference of 360 or -360 gives an fmod of zero. The end point then equals the start point,
  // which under the G75 that Begin writes draws a full circle.
  const bool whole = std::fmod(end - start, 360.0) == 0;
  const double ex = whole ? sx : cx + radius * std::cos(Radians(end));
  const double ey = whole ? sy : cy + radius * std::sin(Radians(end));
  Move(sx, sy, "D02");
  if (Interpolation_ != 3) {
    Out_ << "G03*\n";
    Interpolation_ = 3;
  }
  // The centre's offset from the start point, in the file's own integers.
  Out_ << 'X' << Gx(ex) << 'Y' << Gy(ey) << 'I' << Gx(cx) - Gx(sx) << 'J' << Gy(cy) - Gy(sy) << "D01*\n";
}

void TGerberFile::Region(double startX, double startY, const std::vector<TContourEdge>& edges,
                         std::string_view note) {
  if (edges.empty()) return;
  if (!note.empty()) Out_ << "G04 " << note << "*\n";
  // A region states its own interpolation modes, and leaves none behind:
  // it reads the same wherever it stands.
  Interpolation_ = 0;
  Out_ << "G36*\n";
  Move(startX, startY, "D02");
  double x = startX, y = startY;
  std::string text;
  for (const TContourEdge& e : edges) {
    // A straight edge uses G01, a counter-clockwise arc uses G03 and a clockwise arc uses G02.
    const int interpolation = !e.Arc ? 1 : e.CounterClockwise ? 3 : 2;
    if (interpolation != Interpolation_) {
      Out_ << (interpolation == 1 ? "G01*\n" : interpolation == 3 ? "G03*\n" : "G02*\n");
      Interpolation_ = interpolation;
    }
    text = 'X';
    AppendNumber(text, Gx(e.X));
    text += 'Y';
    AppendNumber(text, Gy(e.Y));
    if (e.Arc) {
      text += 'I';
      AppendNumber(text, Gx(e.CX) - Gx(x));
      text += 'J';
      AppendNumber(text, Gy(e.CY) - Gy(y));
    }
    Out_ << text << "D01*\n";
    x = e.X;
    y = e.Y;
  }
  Out_ << "G37*\n";
  // The mode is reset after G37, so the next Line or Arc states its own mode again.
  Interpolation_ = 0;
}

void TGerberFile::Polarity(bool dark) {
  if (dark == Dark_) return;
  // LPD draws dark and LPC clears. Dark_ starts true because Begin writes %LPD.
  Out_ << (dark ? "%LPD*%\n" : "%LPC*%\n");
  Dark_ = dark;
}

void TGerberFile::End() {
  // Any object attributes still in force are closed before the end-of-file code.
  if (!Attributes_.empty()) Out_ << "%TD*%\n";
  Attributes_.clear();
  Out_ << "M02*\n";
}

}  // namespace pcb9host::fab
