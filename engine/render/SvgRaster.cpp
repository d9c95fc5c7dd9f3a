// A small SVG rasteriser for the game's pictures (see Texture2D.h for the subset). Shapes are
// flattened to polygons in pixel space and filled by scanlines with four sub-rows a pixel and
// exact coverage along each row; a stroke is the union of its segments' quads, its joins and its
// caps, all wound one way so a non-zero fill unites them.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Vertical coverage comes in steps of 1 / kSubRows, here 0.25. A higher count smooths nearly level
// edges, but costs another walk over the edge list for each added sub-row.
constexpr int kSubRows = 4;

struct Vec {
    double X = 0, Y = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.X + b.X, a.Y + b.Y};
}
Vec operator-(Vec a, Vec b) {
    return {a.X - b.X, a.Y - b.Y};
}
Vec operator*(Vec a, double s) {
    return {a.X * s, a.Y * s};
}
double Length(Vec a) {
    return std::sqrt(a.X * a.X + a.Y * a.Y);
}

// x' = a x + c y + e, y' = b x + d y + f
struct Matrix {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
    // The right-hand matrix acts on the point first, so a parent's matrix goes on the left and the
    // child's on the right.
    Matrix operator*(const Matrix& o) const {
        return {A * o.A + C * o.B, B * o.A + D * o.B,     A * o.C + C * o.D,
                B * o.C + D * o.D, A * o.E + C * o.F + E, B * o.E + D * o.F + F};
    }
    Vec Apply(Vec p) const { return {A * p.X + C * p.Y + E, B * p.X + D * p.Y + F}; }
    // Square root of the area factor, one average for both axes: a scale of 2 by 8 gives 4. A
    // mirrored matrix has a negative determinant, hence the abs.
    double Scale() const { return std::sqrt(std::abs(A * D - B * C)); }
};

// None comes first so that Paint{true} reads as "no paint"; the colour channels run from 0 to 1.
struct Paint {
    bool None = false;
    double R = 0, G = 0, B = 0;
};

enum class Cap { Butt, Round, Square };
enum class Join { Miter, Round, Bevel };

// The drawing state of one element. A child starts from a copy of its parent's Style, so a value
// the child does not set is inherited. The defaults are a black fill and no stroke.
struct Style {
    Paint Fill;
    Paint Stroke{true};
    double StrokeWidth = 1;
    double FillOpacity = 1, StrokeOpacity = 1;
    double Opacity = 1;  // product of the element's and its groups' opacity
    bool EvenOdd = false;
    Cap LineCap = Cap::Butt;
    Join LineJoin = Join::Miter;
    Matrix M;
    bool Hidden = false;  // inside <defs> and the like
};

using Polyline = std::vector<Vec>;
struct Subpath {
    Polyline Points;
    bool Closed = false;
};

// ---- small parsers ----

void SkipSeparators(std::string_view s, size_t& i) {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ','))
        ++i;
}

std::optional<double> Number(std::string_view s, size_t& i) {
    SkipSeparators(s, i);
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, digits = true;
    }
    if (!digits) {
        i = start;
        return std::nullopt;
    }
    // The exponent is taken only when a digit follows it. "2e3" is 2000, while "2em" gives 2 and
    // leaves "em" unread.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            i = j;
        }
    }
    // strtod needs a terminated string and the view is not one, so the number's characters are
    // copied first.
    const double v = std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes a single character, because arc flags may be written without separators: in "0110" the two
// flags are 0 and 1 and the next number is 10. Number() would swallow all four digits.
std::optional<bool> Flag(std::string_view s, size_t& i) {
    SkipSeparators(s, i);
    if (i < s.size() && (s[i] == '0' || s[i] == '1')) return s[i++] == '1';
    return std::nullopt;
}

// Reads the leading number and ignores what follows, so "12px" is 12. Text that does not start
// with a number gives the fallback.
double Length(std::string_view s, double fallback) {
    size_t i = 0;
    const auto v = Number(s, i);
    return v ? *v : fallback;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An empty result means the text was not understood, which differs from "none": ApplyStyle then
// keeps the inherited paint instead of switching painting off.
std::optional<Paint> ParsePaint(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    if (s == "none" || s == "transparent") return Paint{true};
    if (!s.empty() && s[0] == '#') {
        int v[6];
        const size_t n = s.size() - 1;
        if (n != 3 && n != 6) return std::nullopt;
        for (size_t k = 0; k < n; ++k)
            if ((v[k] = Hex(s[k + 1])) < 0) return std::nullopt;
        // One hex digit stands for the digit doubled, and times 17 does that: f is 15 * 17 = 255
        // and 8 is 136, so #f80 is 255, 136, 0.
        if (n == 3) return Paint{false, v[0] * 17 / 255.0, v[1] * 17 / 255.0, v[2] * 17 / 255.0};
        return Paint{false, (v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0,
                     (v[4] * 16 + v[5]) / 255.0};
    }
    if (s.substr(0, 4) == "rgb(") {
        size_t i = 4;
        double c[3];
        for (double& x : c) {
            // Number() skips commas and blanks but not a percent sign, so "rgb(50%, 0%, 0%)" fails
            // at the second channel and yields no paint.
            const auto n = Number(s, i);
            if (!n) return std::nullopt;
            x = std::clamp(*n, 0.0, 255.0) / 255.0;
        }
        return Paint{false, c[0], c[1], c[2]};
    }
    struct Named {
        std::string_view Name;
        double R, G, B;
    };
    static constexpr Named kNames[] = {{"black", 0, 0, 0},
                                       {"white", 1, 1, 1},
                                       {"red", 1, 0, 0},
                                       {"green", 0, 128 / 255.0, 0},
                                       {"blue", 0, 0, 1},
                                       {"yellow", 1, 1, 0},
                                       {"gray", 128 / 255.0, 128 / 255.0, 128 / 255.0},
                                       {"grey", 128 / 255.0, 128 / 255.0, 128 / 255.0},
                                       {"currentColor", 0, 0, 0}};
    for (const Named& n : kNames)
        if (s == n.Name) return Paint{false, n.R, n.G, n.B};
    return std::nullopt;
}

// Multiplies the listed transforms from left to right, so the last one acts on the point first:
// "translate(10) scale(2)" takes x = 3 to 6 and then to 16. A malformed entry ends the list and
// keeps what came before it.
Matrix ParseTransform(std::string_view s) {
    Matrix m;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && !std::isalpha(static_cast<unsigned char>(s[i])))
            ++i;
        const size_t nameStart = i;
        while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
            ++i;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        const size_t open = s.find('(', i), close = s.find(')', i);
        if (name.empty() || open == std::string_view::npos || close == std::string_view::npos || close < open)
            break;
        std::vector<double> a;
        size_t j = open + 1;
        // Cut at the closing bracket but still starting at 0, so that j counts the same positions
        // as in s.
        const std::string_view args = s.substr(0, close);
        while (auto n = Number(args, j))
            a.push_back(*n);
        i = close + 1;
        // Stays the identity for an unknown name, or for a matrix without exactly six numbers, so
        // such an entry changes nothing.
        Matrix t;
        const auto arg = [&](size_t k, double d) { return k < a.size() ? a[k] : d; };
        if (name == "matrix" && a.size() == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate") {
            t.E = arg(0, 0), t.F = arg(1, 0);
        } else if (name == "scale") {
            // The second factor defaults to the first, so t.A has to be set before t.D: "scale(2)"
            // doubles both axes.
            t.A = arg(0, 1), t.D = arg(1, t.A);
        } else if (name == "rotate") {
            const double r = arg(0, 0) * kPi / 180, cx = arg(1, 0), cy = arg(2, 0);
            const Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            // Read from the right: move the centre to the origin, turn, move it back. Without a
            // given centre both moves are zero.
            t = Matrix{1, 0, 0, 1, cx, cy} * rot * Matrix{1, 0, 0, 1, -cx, -cy};
        } else if (name == "skewX") {
            t.C = std::tan(arg(0, 0) * kPi / 180);
        } else if (name == "skewY") {
            t.B = std::tan(arg(0, 0) * kPi / 180);
        }
        m = m * t;
    }
    return m;
}

// ---- geometry in pixel space ----

class PathBuilder {
public:
    // Callers pass points in user space and the builder stores them in pixels. The floor keeps the
    // scale above zero when the matrix flattens the shape, so a stroke width multiplied by it does
    // not vanish.
    explicit PathBuilder(const Matrix& m) : _m(m), _scale(std::max(m.Scale(), 1e-6)) {}

    void MoveTo(Vec p) {
        // An unfinished subpath is stored as an open one here. MoveTo does not touch _last;
        // ParsePathData sets that itself.
        Finish();
        _current.Points.push_back(_m.Apply(p));
    }
    void LineTo(Vec p) {
        // After a Close there is no current point, so a line that follows without a move starts at
        // _last. That point is in user space and still has to go through the matrix.
        if (_current.Points.empty()) _current.Points.push_back(_m.Apply(_last));
        _current.Points.push_back(_m.Apply(p));
    }
    void CubicTo(Vec p0, Vec c1, Vec c2, Vec p) {
        // An affine map of a Bezier curve is the curve of the mapped control points. Mapping them
        // first lets the step count be taken from lengths in pixels.
        const Vec a = _m.Apply(p0), b = _m.Apply(c1), c = _m.Apply(c2), d = _m.Apply(p);
        if (_current.Points.empty()) _current.Points.push_back(a);
        const int n = Steps(Length(b - a) + Length(c - b) + Length(d - c));
        // Starts at 1 because the point for t = 0 is already in the subpath.
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n, u = 1 - t;
            _current.Points.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) +
                                      d * (t * t * t));
        }
    }
    void QuadTo(Vec p0, Vec c1, Vec p) {
        const Vec a = _m.Apply(p0), b = _m.Apply(c1), d = _m.Apply(p);
        if (_current.Points.empty()) _current.Points.push_back(a);
        const int n = Steps(Length(b - a) + Length(d - b));
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n, u = 1 - t;
            _current.Points.push_back(a * (u * u) + b * (2 * u * t) + d * (t * t));
        }
    }
    // Part of an ellipse in user space: centre, radii, x-axis turn (radians), start and sweep.
    void Ellipse(Vec c, double rx, double ry, double phi, double start, double sweep, bool connect) {
        // Aims at chords of about two pixels: a full circle of radius 10 at scale 1 is 62.8 pixels
        // round and gets 32 pieces.
        const int n = std::clamp(int(std::ceil(std::abs(sweep) * std::max(rx, ry) * _scale / 2)), 4, 256);
        const double cp = std::cos(phi), sp = std::sin(phi);
        // With connect the first point is left out, since the caller has already stored it.
        // Without it the first point is added, which also draws a straight line from the previous
        // point.
        for (int k = connect ? 1 : 0; k <= n; ++k) {
            const double t = start + sweep * k / n;
            const Vec u{c.X + rx * std::cos(t) * cp - ry * std::sin(t) * sp,
                        c.Y + rx * std::cos(t) * sp + ry * std::sin(t) * cp};
            _current.Points.push_back(_m.Apply(u));
        }
    }
    void ArcTo(Vec from, double rx, double ry, double degrees, bool large, bool sweepFlag, Vec to) {
        rx = std::abs(rx), ry = std::abs(ry);
        // The centre computation below divides by both radii and needs two distinct end points, so
        // these cases become a straight line.
        if (rx < 1e-9 || ry < 1e-9 || (from.X == to.X && from.Y == to.Y)) {
            LineTo(to);
            return;
        }
        const double phi = degrees * kPi / 180, cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (from.X - to.X) / 2, dy = (from.Y - to.Y) / 2;
        // Half the chord, turned into the ellipse's own axes. In this frame the two end points are
        // (x1, y1) and (-x1, -y1) about the chord's middle.
        const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too small to span the chord grow until they just do. From (0, 0) to (10, 0) with
        // radius 3, lambda is 25 / 9, so the radius becomes 5 and the centre falls on the chord's
        // middle.
        if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // Two centres fit the same end points and radii, and the sign picks one from the flags.
        // The max keeps rounding from putting a tiny negative number under the root, as can happen
        // after the radii were enlarged.
        const double coef = (large == sweepFlag ? -1 : 1) * std::sqrt(std::max(0.0, den > 0 ? num / den : 0));
        const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
        const Vec c{cp * cx1 - sp * cy1 + (from.X + to.X) / 2, sp * cx1 + cp * cy1 + (from.Y + to.Y) / 2};
        const double start = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
        double sweep = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - start;
        // The difference of two atan2 results may run the wrong way round. Adding or taking off a
        // full turn gives it the direction the flag asks for, without moving the end point.
        if (!sweepFlag && sweep > 0) sweep -= 2 * kPi;
        if (sweepFlag && sweep < 0) sweep += 2 * kPi;
        // Ellipse is called with connect and skips its first point, so after a Close the start has
        // to be stored here.
        if (_current.Points.empty()) _current.Points.push_back(_m.Apply(from));
        Ellipse(c, rx, ry, phi, start, sweep, true);
    }
    void Close() {
        _current.Closed = true;
        Finish();
    }
    void SetLast(Vec p) { _last = p; }
    // Stores the last open subpath before handing the list over; without Finish a path that does
    // not end in Z would be lost.
    std::vector<Subpath> Take() {
        Finish();
        return std::move(_paths);
    }
    double GetScale() const { return _scale; }

private:
    // About one step for every three pixels of control polygon, which is never shorter than the
    // curve: 30 pixels give 10 steps, and a very short curve still gets 2.
    int Steps(double lengthPixels) const { return std::clamp(int(std::ceil(lengthPixels / 3)), 2, 64); }
    void Finish() {
        // A subpath of one point has no segment and is dropped. The reset is needed on both ways
        // through: a moved-from vector has no promised content, and Closed must not leak into the
        // next subpath.
        if (_current.Points.size() > 1) _paths.push_back(std::move(_current));
        _current = {};
    }
    Matrix _m;
    double _scale;
    Subpath _current;
    Vec _last;
    std::vector<Subpath> _paths;
};

// Each pass of the loop handles one command with one set of arguments; numbers without a new
// letter repeat the last command. cur stays in user space and is passed on through SetLast. At the
// first missing or bad argument the function returns, and what was built before it is still drawn.
void ParsePathData(std::string_view d, PathBuilder& out) {
    size_t i = 0;
    char cmd = 0;
    Vec cur, start, lastControl;
    char lastCmd = 0;
    while (true) {
        SkipSeparators(d, i);
        if (i >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            cmd = d[i++];
        } else if (cmd == 0) {
            return;  // numbers before any command: nothing to draw
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        const Vec base = rel ? cur : Vec{};
        auto num = [&]() { return Number(d, i); };
        bool ok = true;
        switch (up) {
            case 'Z':
                out.Close();
                // The pen goes back to where the subpath began, so a relative command after Z
                // counts from there.
                cur = start;
                out.SetLast(cur);
                lastCmd = 'Z';
                continue;
            case 'M': {
                // Initialisers in one declaration run from left to right, so x is read before y.
                // The longer argument lists below rely on the same order.
                auto x = num(), y = num();
                if (!x || !y) return;
                cur = start = base + Vec{*x, *y};
                out.MoveTo(cur);
                out.SetLast(cur);
                // "m 1 1 2 0" is therefore a move to (1, 1) and a relative line to (3, 1).
                cmd = rel ? 'l' : 'L';  // pairs after a move are lines
                lastCmd = 'M';
                continue;
            }
            case 'L': {
                auto x = num(), y = num();
                // This break leaves the switch with ok false, and the check after the switch ends
                // the path.
                if (!(ok = x && y)) break;
                cur = base + Vec{*x, *y};
                out.LineTo(cur);
                break;
            }
            case 'H': {
                auto x = num();
                if (!(ok = bool(x))) break;
                // Base cannot be used for a single axis: it is zero for an absolute command, and
                // adding it whole would lose the other coordinate.
                cur.X = (rel ? cur.X : 0) + *x;
                out.LineTo(cur);
                break;
            }
            case 'V': {
                auto y = num();
                if (!(ok = bool(y))) break;
                cur.Y = (rel ? cur.Y : 0) + *y;
                out.LineTo(cur);
                break;
            }
            case 'C':
            case 'S': {
                Vec c1;
                if (up == 'C') {
                    auto x = num(), y = num();
                    if (!(ok = x && y)) break;
                    c1 = base + Vec{*x, *y};
                } else {
                    // The smooth form mirrors the previous control point about the current point:
                    // with cur (10, 0) and control (8, 3) it is (12, -3). After any command other
                    // than C or S there is nothing to mirror and the current point serves.
                    c1 = (lastCmd == 'C' || lastCmd == 'S') ? cur * 2 - lastControl : cur;
                }
                auto x2 = num(), y2 = num(), x = num(), y = num();
                if (!(ok = x2 && y2 && x && y)) break;
                const Vec c2 = base + Vec{*x2, *y2}, p = base + Vec{*x, *y};
                out.CubicTo(cur, c1, c2, p);
                lastControl = c2;
                cur = p;
                break;
            }
            case 'Q':
            case 'T': {
                Vec c1;
                if (up == 'Q') {
                    auto x = num(), y = num();
                    if (!(ok = x && y)) break;
                    c1 = base + Vec{*x, *y};
                } else {
                    c1 = (lastCmd == 'Q' || lastCmd == 'T') ? cur * 2 - lastControl : cur;
                }
                auto x = num(), y = num();
                if (!(ok = x && y)) break;
                const Vec p = base + Vec{*x, *y};
                out.QuadTo(cur, c1, p);
                // Kept for T as well, where c1 is itself a mirrored point, so a run of T commands
                // goes on mirroring from one to the next.
                lastControl = c1;
                cur = p;
                break;
            }
            case 'A': {
                auto rx = num(), ry = num(), turn = num();
                auto large = Flag(d, i), sweep = Flag(d, i);
                auto x = num(), y = num();
                if (!(ok = rx && ry && turn && large && sweep && x && y)) break;
                const Vec p = base + Vec{*x, *y};
                out.ArcTo(cur, *rx, *ry, *turn, *large, *sweep, p);
                cur = p;
                break;
            }
            default:
                return;  // an unknown command ends the path, as a damaged one would
        }
        if (!ok) return;
        out.SetLast(cur);
        // Stored in upper case, so the checks for S and T treat relative and absolute commands
        // alike.
        lastCmd = up;
    }
}

// ---- scan conversion ----

double SignedArea(const Polyline& p) {
    // Shoelace sum. StrokePolygons needs just its sign, which tells the winding: (0, 0), (1, 0),
    // (1, 1), (0, 1) gives +1, and the reverse order -1.
    double a = 0;
    for (size_t k = 0, n = p.size(); k < n; ++k) {
        const Vec& u = p[k];
        const Vec& v = p[(k + 1) % n];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a / 2;
}

// Stored with Y0 < Y1 whichever way the outline ran; Dir keeps the original direction for the
// winding count.
struct Edge {
    double X0, Y0, X1, Y1;
    int Dir;
};

// Holds the picture as floats while shapes are blended one after another. _cover is scratch space
// for one Fill and is all zeros between calls; a Fill that left values behind would stain the next
// shape.
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _rgba(size_t(w) * h * 4, 0.0f), _cover(size_t(w) * h, 0.0f) {}

    // Fills the polygons (each closed) with the colour at the given alpha.
    void Fill(const std::vector<Polyline>& polys, bool evenOdd, const Paint& paint, double alpha) {
        if (alpha <= 0) return;
        std::vector<Edge> edges;
        double minY = 1e300, maxY = -1e300, minX = 1e300, maxX = -1e300;
        for (const Polyline& p : polys) {
            // The index wraps round, so an open outline is closed for filling. Outlines with fewer
            // than three points enclose nothing and are skipped.
            for (size_t k = 0, n = p.size(); k < n && n > 2; ++k) {
                const Vec& a = p[k];
                const Vec& b = p[(k + 1) % n];
                minX = std::min(minX, a.X), maxX = std::max(maxX, a.X);
                // A level edge crosses no sub-row, so it adds no crossing. Its X still counts
                // towards the bounds, taken on the line above.
                if (a.Y == b.Y) continue;
                edges.push_back(a.Y < b.Y ? Edge{a.X, a.Y, b.X, b.Y, 1} : Edge{b.X, b.Y, a.X, a.Y, -1});
                minY = std::min(minY, std::min(a.Y, b.Y)), maxY = std::max(maxY, std::max(a.Y, b.Y));
            }
        }
        if (edges.empty()) return;
        // Limits the work to the shape's box inside the canvas. A shape wholly outside gives an
        // empty range and leaves on the check below.
        const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(_h - 1, int(std::ceil(maxY)));
        const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(_w - 1, int(std::ceil(maxX)));
        if (y0 > y1 || x0 > x1) return;
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });
        std::vector<std::pair<double, int>> crossings;
        for (int py = y0; py <= y1; ++py) {
            float* row = &_cover[size_t(py) * _w];
            for (int s = 0; s < kSubRows; ++s) {
                // Samples at the middle of each sub-row: 0.125, 0.375, 0.625 and 0.875 of the
                // pixel's height.
                const double sy = py + (s + 0.5) / kSubRows;
                crossings.clear();
                for (const Edge& e : edges) {
                    // The edges are sorted by their upper end, so the remaining ones start below
                    // this sub-row too.
                    if (e.Y0 > sy) break;
                    // An edge covers Y0 up to but not including Y1. A corner shared by two edges
                    // of a descending outline is thus counted once, not twice.
                    if (sy >= e.Y1) continue;
                    const double t = (sy - e.Y0) / (e.Y1 - e.Y0);
                    crossings.emplace_back(e.X0 + (e.X1 - e.X0) * t, e.Dir);
                }
                std::sort(crossings.begin(), crossings.end());
                int winding = 0;
                for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                    // After this crossing, winding holds for the stretch up to the next one. Two
                    // nested outlines running the same way give 2 inside both: filled by the
                    // non-zero rule, a hole by the even-odd rule.
                    winding += crossings[k].second;
                    const bool inside = evenOdd ? (winding & 1) != 0 : winding != 0;
                    if (inside) Span(row, crossings[k].first, crossings[k + 1].first, 1.0 / kSubRows);
                }
            }
        }
        for (int py = y0; py <= y1; ++py) {
            float* row = &_cover[size_t(py) * _w];
            for (int px = x0; px <= x1; ++px) {
                // Blending waits until the coverage of all sub-rows is summed, so a pixel cut by
                // several spans is painted once. The min takes off what float rounding adds above
                // 1.
                const double c = std::min(1.0f, row[px]);
                row[px] = 0;
                if (c <= 0) continue;
                const double a = c * alpha;
                float* d = &_rgba[(size_t(py) * _w + px) * 4];
                // Source-over on premultiplied values. Red at a = 0.5 over an empty pixel gives
                // 0.5 in both red and alpha; painting it again gives 0.75.
                d[0] = float(paint.R * a + d[0] * (1 - a));
                d[1] = float(paint.G * a + d[1] * (1 - a));
                d[2] = float(paint.B * a + d[2] * (1 - a));
                d[3] = float(a + d[3] * (1 - a));
            }
        }
    }

    std::shared_ptr<Texture2D> ToTexture() const {
        auto t = Texture2D::Create(_w, _h);
        uint8_t* out = t->GetRawData().data();
        for (size_t k = 0; k < size_t(_w) * _h; ++k) {
            const float* p = &_rgba[k * 4];
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            if (a <= 0) continue;  // stays transparent white
            // Divides the alpha back out, as the texture takes straight colour: red 0.5 with alpha
            // 0.5 is stored as 255 with alpha 128. Zero alpha was skipped above, so there is no
            // division by zero.
            for (int c = 0; c < 3; ++c)
                out[k * 4 + c] = uint8_t(std::lround(std::clamp(p[c] / a, 0.0f, 1.0f) * 255));
            out[k * 4 + 3] = uint8_t(std::lround(a * 255));
        }
        return t;
    }

private:
    // Adds a stretch from xa to xb, weighted by how much of each pixel it covers. From 1.25 to 3.5
    // with w = 0.25, pixel 1 gets 0.1875, pixel 2 gets 0.25 and pixel 3 gets 0.125.
    void Span(float* row, double xa, double xb, double w) const {
        xa = std::clamp(xa, 0.0, double(_w));
        xb = std::clamp(xb, 0.0, double(_w));
        if (xb <= xa) return;
        const int ia = int(xa), ib = int(xb);
        if (ia == ib) {
            row[std::min(ia, _w - 1)] += float((xb - xa) * w);
            return;
        }
        row[ia] += float((ia + 1 - xa) * w);
        for (int k = ia + 1; k < ib; ++k)
            row[k] += float(w);
        // When the stretch ends at the right border, ib equals _w, one past the row, and the
        // partial width would be zero anyway.
        if (ib < _w) row[ib] += float((xb - ib) * w);
    }

    int _w, _h;
    std::vector<float> _rgba;  // premultiplied
    std::vector<float> _cover;
};

void AddDisc(std::vector<Polyline>& out, Vec c, double r) {
    // Sides of about 1.5 pixels, between 8 and 64 of them: a radius of 5 gives 21.
    const int n = std::clamp(int(std::ceil(2 * kPi * r / 1.5)), 8, 64);
    Polyline p;
    for (int k = 0; k < n; ++k)
        p.push_back({c.X + r * std::cos(2 * kPi * k / n), c.Y + r * std::sin(2 * kPi * k / n)});
    out.push_back(std::move(p));
}

// The outline of a stroke as polygons that all wind the same way.
std::vector<Polyline> StrokePolygons(const std::vector<Subpath>& paths, double hw, Cap cap, Join join) {
    // Works in pixels, with hw as half the stroke's width. Pieces may overlap freely, since the
    // caller fills them as one set with the non-zero rule and an overlap is not painted twice.
    std::vector<Polyline> out;
    for (const Subpath& sp : paths) {
        Polyline pts;
        // Repeated points are dropped because dir() divides by the segment's length.
        for (const Vec& v : sp.Points)
            if (pts.empty() || Length(v - pts.back()) > 1e-9) pts.push_back(v);
        // A closed path often ends on its starting point, as a circle does. Keeping both would
        // make the closing segment one of no length.
        if (sp.Closed && pts.size() > 2 && Length(pts.front() - pts.back()) < 1e-9) pts.pop_back();
        if (pts.size() < 2) {
            // A path that shrinks to a single point still shows as a dot with round caps; with the
            // other caps it draws nothing.
            if (!pts.empty() && cap == Cap::Round) AddDisc(out, pts[0], hw);
            continue;
        }
        const size_t n = pts.size();
        // A closed path has one more segment, from the last point back to the first, which dir()
        // reaches through the modulo.
        const size_t segments = sp.Closed ? n : n - 1;
        auto dir = [&](size_t k) {
            const Vec d = pts[(k + 1) % n] - pts[k];
            return d * (1 / Length(d));
        };
        for (size_t k = 0; k < segments; ++k) {
            Vec a = pts[k], b = pts[(k + 1) % n];
            const Vec d = dir(k), nrm{-d.Y * hw, d.X * hw};
            if (!sp.Closed && cap == Cap::Square) {
                // Square caps need no extra polygon: the first and last segments grow by half a
                // width. With one segment both ends apply.
                if (k == 0) a = a - d * hw;
                if (k == segments - 1) b = b + d * hw;
            }
            out.push_back({a + nrm, b + nrm, b - nrm, a - nrm});
        }
        // Joins at every inner corner (every corner of a closed path).
        for (size_t k = sp.Closed ? 0 : 1; k < (sp.Closed ? n : n - 1); ++k) {
            const Vec v = pts[k];
            // The incoming direction wraps round, so corner 0 of a closed path joins the last
            // segment to the first.
            const Vec d1 = dir((k + n - 1) % n), d2 = dir(k);
            if (join == Join::Round) {
                AddDisc(out, v, hw);
                continue;
            }
            const double cross = d1.X * d2.Y - d1.Y * d2.X;
            // For d1 = (1, 0) and d2 = (0, 1) cross is 1, so s is -1 and the normals are (0, -hw)
            // and (hw, 0), away from the turn. The quads already overlap on the inner side.
            const double s = cross > 0 ? -1 : 1;  // the outer side of the turn
            const Vec n1{-d1.Y * hw * s, d1.X * hw * s}, n2{-d2.Y * hw * s, d2.X * hw * s};
            // Cosine of half the turning angle, from the dot product of two unit vectors. For a
            // right-angle turn it is 0.707, which puts the tip 1.414 * hw from the corner.
            const double cosHalf = std::sqrt(std::max(0.0, (1 + d1.X * d2.X + d1.Y * d2.Y) / 2));
            if (join == Join::Miter && cosHalf > 0.25) {  // a miter at most 4 widths long
                Vec bis = n1 + n2;
                const double len = Length(bis);
                if (len > 1e-9) {
                    const Vec tip = v + bis * (hw / cosHalf / len);
                    out.push_back({v, v + n1, tip, v + n2});
                    continue;
                }
            }
            // The bevel triangle, used for Join::Bevel and also for corners too sharp to take a
            // miter.
            out.push_back({v, v + n1, v + n2});
        }
        if (!sp.Closed && cap == Cap::Round) {
            AddDisc(out, pts.front(), hw);
            AddDisc(out, pts.back(), hw);
        }
    }
    // A piece wound the other way would count -1 against its neighbour's +1, and the overlap would
    // sum to 0 and show as a hole.
    for (Polyline& p : out)
        if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    return out;
}

// ---- the document ----

struct Tag {
    // The name and the attributes are views into the document text, so a Tag must not outlive it.
    std::string_view Name;
    std::vector<std::pair<std::string_view, std::string_view>> Attributes;
    bool SelfClosing = false;
    bool Closing = false;
    std::optional<std::string_view> Get(std::string_view key) const {
        for (const auto& [k, v] : Attributes)
            if (k == key) return v;
        return std::nullopt;
    }
};

// The next tag from `at`; false at the end of the text.
bool NextTag(std::string_view doc, size_t& at, Tag& tag) {
    // On success `at` stands just after the tag's closing bracket, so repeated calls walk the
    // document in order. Text between tags is passed over, and a tag cut off by the end of the
    // text counts as the end.
    while (true) {
        const size_t open = doc.find('<', at);
        if (open == std::string_view::npos) return false;
        // Comments go first because they too start with "<!" and may hold tags and '>' characters,
        // so they have to be skipped up to "-->".
        if (doc.compare(open, 4, "<!--") == 0) {
            const size_t end = doc.find("-->", open + 4);
            if (end == std::string_view::npos) return false;
            at = end + 3;
            continue;
        }
        if (doc.compare(open, 2, "<?") == 0 || doc.compare(open, 2, "<!") == 0) {
            const size_t end = doc.find('>', open);
            if (end == std::string_view::npos) return false;
            at = end + 1;
            continue;
        }
        // The caller reuses one Tag for the whole walk; without the reset, attributes and flags of
        // the previous tag would carry over.
        tag = {};
        size_t i = open + 1;
        if (i < doc.size() && doc[i] == '/') tag.Closing = true, ++i;
        const size_t nameStart = i;
        while (i < doc.size() && !std::isspace(static_cast<unsigned char>(doc[i])) && doc[i] != '>' &&
               doc[i] != '/')
            ++i;
        tag.Name = doc.substr(nameStart, i - nameStart);
        while (i < doc.size()) {
            while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i])))
                ++i;
            if (i >= doc.size()) return false;
            if (doc[i] == '>') {
                at = i + 1;
                return true;
            }
            if (doc[i] == '/') {
                tag.SelfClosing = true;
                ++i;
                continue;
            }
            const size_t keyStart = i;
            while (i < doc.size() && doc[i] != '=' && doc[i] != '>' &&
                   !std::isspace(static_cast<unsigned char>(doc[i])))
                ++i;
            const std::string_view key = doc.substr(keyStart, i - keyStart);
            while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i])))
                ++i;
            if (i >= doc.size() || doc[i] != '=') {
                if (key.empty()) ++i;
                continue;
            }
            ++i;
            while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i])))
                ++i;
            // A value without quotes is not stored. The loop goes on from it and reads it as a
            // name without a value, which is dropped as well.
            if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) continue;
            const char quote = doc[i++];
            // The value runs to the matching quote, so a '>' or '/' inside it does not end the
            // tag.
            const size_t end = doc.find(quote, i);
            if (end == std::string_view::npos) return false;
            tag.Attributes.emplace_back(key, doc.substr(i, end - i));
            i = end + 1;
        }
        return false;
    }
}

// Changes just what the tag sets, on top of the values copied from the parent. Most attributes
// replace the inherited value, but opacity multiplies: 0.5 inside a group of 0.5 gives 0.25.
void ApplyStyle(const Tag& tag, Style& s) {
    if (auto v = tag.Get("fill"))
        if (auto p = ParsePaint(*v)) s.Fill = *p;
    if (auto v = tag.Get("stroke"))
        if (auto p = ParsePaint(*v)) s.Stroke = *p;
    if (auto v = tag.Get("stroke-width")) s.StrokeWidth = std::max(0.0, Length(*v, s.StrokeWidth));
    if (auto v = tag.Get("fill-opacity")) s.FillOpacity = std::clamp(Length(*v, 1), 0.0, 1.0);
    if (auto v = tag.Get("stroke-opacity")) s.StrokeOpacity = std::clamp(Length(*v, 1), 0.0, 1.0);
    if (auto v = tag.Get("opacity")) s.Opacity *= std::clamp(Length(*v, 1), 0.0, 1.0);
    if (auto v = tag.Get("fill-rule")) s.EvenOdd = *v == "evenodd";
    if (auto v = tag.Get("stroke-linecap"))
        s.LineCap = *v == "round" ? Cap::Round : *v == "square" ? Cap::Square : Cap::Butt;
    if (auto v = tag.Get("stroke-linejoin"))
        s.LineJoin = *v == "round" ? Join::Round : *v == "bevel" ? Join::Bevel : Join::Miter;
    // The element's own transform goes on the right, so it acts before those of its groups.
    if (auto v = tag.Get("transform")) s.M = s.M * ParseTransform(*v);
}

double Attr(const Tag& tag, std::string_view key, double fallback = 0) {
    const auto v = tag.Get(key);
    return v ? Length(*v, fallback) : fallback;
}

void BuildShape(const Tag& tag, PathBuilder& b) {
    const std::string_view n = tag.Name;
    if (n == "path") {
        if (auto d = tag.Get("d")) ParsePathData(*d, b);
    } else if (n == "rect") {
        const double x = Attr(tag, "x"), y = Attr(tag, "y"), w = Attr(tag, "width"), h = Attr(tag, "height");
        if (w <= 0 || h <= 0) return;
        // -1 marks a missing radius, which then takes the other's value; with both missing the
        // corners are sharp. A rect 10 by 40 with rx = 8 alone gets ry = 8, and rx is then cut to
        // 5, half the width.
        double rx = Attr(tag, "rx", -1), ry = Attr(tag, "ry", -1);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2), ry = std::clamp(ry, 0.0, h / 2);
        if (rx <= 0 || ry <= 0) {
            b.MoveTo({x, y});
            b.LineTo({x + w, y});
            b.LineTo({x + w, y + h});
            b.LineTo({x, y + h});
        } else {
            b.MoveTo({x + rx, y});
            // Four quarter arcs, starting at the top right. Each adds its own first point, and the
            // jump from one arc's end to the next one's start draws the straight side.
            b.Ellipse({x + w - rx, y + ry}, rx, ry, 0, -kPi / 2, kPi / 2, false);
            b.Ellipse({x + w - rx, y + h - ry}, rx, ry, 0, 0, kPi / 2, false);
            b.Ellipse({x + rx, y + h - ry}, rx, ry, 0, kPi / 2, kPi / 2, false);
            b.Ellipse({x + rx, y + ry}, rx, ry, 0, kPi, kPi / 2, false);
        }
        b.Close();
    } else if (n == "circle" || n == "ellipse") {
        const double cx = Attr(tag, "cx"), cy = Attr(tag, "cy");
        const double rx = n == "circle" ? Attr(tag, "r") : Attr(tag, "rx");
        const double ry = n == "circle" ? rx : Attr(tag, "ry");
        if (rx <= 0 || ry <= 0) return;
        b.MoveTo({cx + rx, cy});
        b.Ellipse({cx, cy}, rx, ry, 0, 0, 2 * kPi, true);
        b.Close();
    } else if (n == "line") {
        b.MoveTo({Attr(tag, "x1"), Attr(tag, "y1")});
        b.LineTo({Attr(tag, "x2"), Attr(tag, "y2")});
    } else if (n == "polyline" || n == "polygon") {
        const auto pts = tag.Get("points");
        if (!pts) return;
        size_t i = 0;
        bool first = true;
        while (true) {
            auto x = Number(*pts, i), y = Number(*pts, i);
            // Stops at the first incomplete pair, so a leftover single coordinate is ignored.
            if (!x || !y) break;
            if (first)
                b.MoveTo({*x, *y});
            else
                b.LineTo({*x, *y});
            first = false;
        }
        if (n == "polygon") b.Close();
    }
}

bool IsShape(std::string_view n) {
    return n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" || n == "polyline" ||
           n == "polygon";
}

// Elements whose shapes are not drawn where they stand. RasteriseSvg marks them Hidden, and the
// mark passes to their children with the copied Style.
bool HidesContent(std::string_view n) {
    return n == "defs" || n == "clipPath" || n == "mask" || n == "symbol" || n == "pattern" ||
           n == "marker" || n == "linearGradient" || n == "radialGradient" || n == "style" || n == "title" ||
           n == "desc" || n == "metadata";
}

}  // namespace

// Finds the root element, settles the picture's size, then walks the tags with a stack of styles
// and paints shapes in document order, so later ones cover earlier ones. On failure the result is
// null and error holds the reason.
std::shared_ptr<Texture2D> RasteriseSvg(std::string_view doc, int width, int height, std::string& error) {
    size_t at = 0;
    Tag tag;
    bool found = false;
    while (NextTag(doc, at, tag))
        if (!tag.Closing && tag.Name == "svg") {
            found = true;
            break;
        }
    if (!found) {
        error = "no <svg> element";
        return nullptr;
    }
    double vb[4] = {0, 0, Attr(tag, "width", 0), Attr(tag, "height", 0)};
    if (auto box = tag.Get("viewBox")) {
        size_t i = 0;
        double v[4];
        int k = 0;
        for (; k < 4; ++k) {
            auto n = Number(*box, i);
            if (!n) break;
            v[k] = *n;
        }
        // A viewBox takes the place of width and height only when all four numbers are there and
        // its size is positive; otherwise those attributes stand.
        if (k == 4 && v[2] > 0 && v[3] > 0) std::copy(v, v + 4, vb);
    }
    if (vb[2] <= 0 || vb[3] <= 0) {
        error = "SVG without a usable width/height or viewBox";
        return nullptr;
    }
    // A size of zero or less asks for the picture's own size. Rounding can bring a tiny one to 0,
    // which the next check refuses before the canvas is allocated.
    if (width <= 0 || height <= 0) width = int(std::lround(vb[2])), height = int(std::lround(vb[3]));
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        error = "SVG size out of range";
        return nullptr;
    }
    Canvas canvas(width, height);
    std::vector<Style> stack(1);
    // Moves the viewBox corner to the origin, then scales each axis on its own to fill the
    // picture. For viewBox "10 0 50 50" at 100 by 100, x = 10 goes to 0 and x = 60 to 100.
    stack[0].M = Matrix{width / vb[2], 0, 0, height / vb[3], 0, 0} * Matrix{1, 0, 0, 1, -vb[0], -vb[1]};
    ApplyStyle(tag, stack[0]);
    if (tag.SelfClosing) return canvas.ToTexture();
    while (NextTag(doc, at, tag)) {
        if (tag.Closing) {
            // The root's entry is never popped, so stack.back() stays valid even with surplus
            // closing tags.
            if (stack.size() > 1) stack.pop_back();
            if (tag.Name == "svg" && stack.size() == 1) break;
            continue;
        }
        Style s = stack.back();
        ApplyStyle(tag, s);
        if (HidesContent(tag.Name)) s.Hidden = true;
        if (IsShape(tag.Name) && !s.Hidden) {
            PathBuilder b(s.M);
            BuildShape(tag, b);
            std::vector<Subpath> paths = b.Take();
            if (!paths.empty()) {
                // A line has no area to fill. Other open paths are filled as if closed, and the
                // fill comes before the stroke so that the stroke lies on top.
                if (!s.Fill.None && tag.Name != "line") {
                    std::vector<Polyline> polys;
                    for (const Subpath& p : paths)
                        polys.push_back(p.Points);
                    canvas.Fill(polys, s.EvenOdd, s.Fill, s.Opacity * s.FillOpacity);
                }
                // The width is in user units, so the matrix scale turns it into pixels: a width of
                // 3 at scale 2 gives a half-width of 3.
                if (!s.Stroke.None && s.StrokeWidth > 0)
                    canvas.Fill(
                        StrokePolygons(paths, s.StrokeWidth * b.GetScale() / 2, s.LineCap, s.LineJoin), false,
                        s.Stroke, s.Opacity * s.StrokeOpacity);
            }
        }
        // Pushed for hidden elements and shapes too, because the matching closing tag will pop an
        // entry. A self-closing tag has no such partner.
        if (!tag.SelfClosing) stack.push_back(s);
    }
    return canvas.ToTexture();
}

}  // namespace engine
