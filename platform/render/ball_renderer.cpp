#include "platform/render/ball_renderer.h"

#include "platform/core/object.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace zb {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Mat3 {
    float m[3][3];
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// The rotation matrix whose columns are the images of the axes.
Mat3 matrixOf(Quat q) {
    Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    return {{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
}

Mat3 transpose(const Mat3& a) {
    Mat3 t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = a.m[j][i];
    return t;
}

Color mix(Color a, Color b, float t) {
    return lerp(a, b, clamp01(t));
}

// Bilinear sample of a label at (u, v) (v up), straight colour with its coverage; outside is clear.
Color sampleLabel(const Picture& p, float u, float v) {
    float fx = u * float(p.width) - 0.5f, fy = (1.0f - v) * float(p.height) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int x = x0 + i, y = y0 + j;
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            const std::uint8_t* px = p.row(y) + x * 4;
            float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty) * (1.0f / 255.0f);
            float a = float(px[3]) * w;
            acc[0] += float(px[0]) * a;
            acc[1] += float(px[1]) * a;
            acc[2] += float(px[2]) * a;
            acc[3] += a;
        }
    if (acc[3] <= 1e-5f)
        return Color::clear();
    float inv = 1.0f / (acc[3] * 255.0f);
    return {acc[0] * inv, acc[1] * inv, acc[2] * inv, acc[3]};
}

float smooth(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Albedo of the ball's surface in direction `d` (ball-local, unit length); `aa` is the width of one pixel
// in the same angular units, for soft pattern edges.
Color albedo(const BallFace& face, Vec3 d, float aa, float sinR, float cosR) {
    if (face.picture && !face.picture->empty()) {
        float lon = std::atan2(d.x, -d.z);
        float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
        return face.picture->sample(0.5f + lon / (2 * kPi), 0.5f + lat / kPi);
    }
    Color c = face.body;
    if (face.bandHalfHeight > 0) {
        float inside = 1 - smooth(face.bandHalfHeight - aa, face.bandHalfHeight + aa, std::abs(d.y));
        c = mix(c, face.band, inside);
    }
    // Number discs on the band, facing -z and +z.
    for (int side = 0; side < 2; ++side) {
        float along = side == 0 ? -d.z : d.z;
        if (along < cosR - aa * 2)
            continue;
        float inside = smooth(cosR - aa, cosR + aa, along);
        Color disc = face.disc;
        if (face.label && !face.label->empty()) {
            // Looking at the disc from outside: east is +x on the -z side and -x on the +z side.
            float u = (side == 0 ? d.x : -d.x) / sinR, v = d.y / sinR;
            Color ink = sampleLabel(*face.label, 0.5f + u * 0.5f, 0.5f + v * 0.5f);
            disc = mix(disc, ink.withAlpha(1), ink.a);
        }
        c = mix(c, disc, inside);
    }
    return c;
}

} // namespace

void renderBallImage(Picture& out, int size, const BallFace& face, Quat rotation) {
    renderBallImageAt(out, size, face, rotation, {size / 2.0f, size / 2.0f}, size / 2.0f - 1.0f);
}

namespace {

// The lighting of a ball image depends only on where each pixel sits on the sphere, not on the face or the
// turn: it is worked out once per size and sub-pixel placement and shared by all balls.
struct Shade {
    int pixel;      // index into the image
    Vec3 normal;    // camera space
    float light;    // multiplies the surface colour
    float add[3];   // highlight and cloth bounce, added
    float coverage; // of the pixel by the ball's disc
};

struct ShadeTable {
    int size = 0;
    int qx = 0, qy = 0, qr = 0;
    std::vector<Shade> shades;
    std::vector<int> clear; // pixels outside the ball
};

const ShadeTable& shadeTable(int size, Vec2 centre, float radius) {
    // Eighth-pixel placement and sixteenth-pixel radius are finer than anyone can see.
    int qx = int(std::lround(centre.x * 8)), qy = int(std::lround(centre.y * 8)),
        qr = int(std::lround(radius * 16));
    static std::vector<ShadeTable> cache;
    for (auto& t : cache)
        if (t.size == size && t.qx == qx && t.qy == qy && t.qr == qr)
            return t;
    if (cache.size() >= 96)
        cache.erase(cache.begin());
    ShadeTable t;
    t.size = size;
    t.qx = qx;
    t.qy = qy;
    t.qr = qr;
    Vec2 c{float(qx) / 8, float(qy) / 8};
    float r = float(qr) / 16;
    // Light from the upper left, in front of the ball (camera space, z away from the viewer).
    const Vec3 light = Vec3{-0.45f, 0.62f, -0.64f}.normalized();
    const Vec3 halfway = (light + Vec3{0, 0, -1}).normalized();
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float x = (float(px) + 0.5f - c.x) / r;
            float y = (c.y - (float(py) + 0.5f)) / r;
            float rr = std::sqrt(x * x + y * y);
            float coverage = clamp01((1.0f - rr) * r + 0.5f);
            int index = py * size + px;
            if (coverage <= 0) {
                t.clear.push_back(index);
                continue;
            }
            float rc = std::min(rr, 0.9999f);
            float z = -std::sqrt(1 - rc * rc);
            Vec3 n{rr > 0.9999f ? x / rr * rc : x, rr > 0.9999f ? y / rr * rc : y, z};
            float diffuse = std::max(dot(n, light), 0.0f);
            float h1 = std::max(dot(n, halfway), 0.0f);
            float h2 = h1 * h1, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8, h64 = h16 * h16 * h16 * h16;
            float specular = h64 * 0.75f + h8 * 0.12f;
            // The cloth lights the underside a little; the rim darkens.
            float bounce = std::max(-n.y, 0.0f) * 0.10f;
            float rim = 0.78f + 0.22f * (-z);
            t.shades.push_back(
                {index,
                 n,
                 (0.30f + 0.78f * diffuse) * rim,
                 {specular + bounce * 0.25f, specular + bounce * 0.45f, specular + bounce * 0.3f},
                 coverage});
        }
    cache.push_back(std::move(t));
    return cache.back();
}

} // namespace

void renderBallImageAt(Picture& out, int size, const BallFace& face, Quat rotation, Vec2 centre,
                       float radius) {
    if (out.width != size || out.height != size)
        out = Picture(size, size);
    if (radius <= 0.5f) {
        out.fill(Color::clear());
        out.markModified();
        return;
    }
    const ShadeTable& table = shadeTable(size, centre, radius);
    Mat3 toLocal = transpose(matrixOf(rotation.normalized()));
    float aa = 1.2f / radius;
    float sinR = std::sin(face.discRadius), cosR = std::cos(face.discRadius);
    std::uint8_t* pixels = out.pixels.data();
    for (int index : table.clear)
        std::memset(pixels + index * 4, 0, 4);
    for (const Shade& s : table.shades) {
        Color a = albedo(face, toLocal * s.normal, aa, sinR, cosR);
        std::uint8_t* p = pixels + s.pixel * 4;
        p[0] = std::uint8_t(clamp01(a.r * s.light + s.add[0]) * 255 + 0.5f);
        p[1] = std::uint8_t(clamp01(a.g * s.light + s.add[1]) * 255 + 0.5f);
        p[2] = std::uint8_t(clamp01(a.b * s.light + s.add[2]) * 255 + 0.5f);
        p[3] = std::uint8_t(s.coverage * a.a * 255 + 0.5f);
    }
    out.markModified();
}

BallRenderer::BallRenderer(const BallRenderer& other)
    : Renderer(other), AlphaTarget(other), radius_(other.radius_), face_(other.face_), tint_(other.tint_) {}

void BallRenderer::setRadius(float worldRadius) {
    if (worldRadius != radius_) {
        radius_ = worldRadius;
        markChanged();
    }
}

void BallRenderer::setFace(BallFace face) {
    face_ = std::move(face);
    ++faceStamp_;
    markChanged();
}

void BallRenderer::setTint(Color c) {
    if (!(c == tint_)) {
        tint_ = c;
        markChanged();
    }
}

void BallRenderer::setAlpha(float a) {
    setTint(tint_.withAlpha(a));
}

std::optional<Rect> BallRenderer::pixelBounds(const RenderView& view) const {
    const Object& o = object();
    Vec3 s = o.lossyScale();
    float r = radius_ * std::max(std::abs(s.x), std::abs(s.y)) * view.pixelsPerUnit + 3;
    Vec2 c = view.toPixels(o.position());
    return Rect{c.x - r, c.y - r, 2 * r, 2 * r};
}

void BallRenderer::draw(Painter& painter, const RenderView& view) {
    if (tint_.a <= 0)
        return;
    const Object& o = object();
    Vec3 s = o.lossyScale();
    float radiusPx = radius_ * std::max(std::abs(s.x), std::abs(s.y)) * view.pixelsPerUnit;
    if (radiusPx < 0.5f)
        return;
    Vec2 centre = view.toPixels(o.position());
    int size = int(std::ceil(radiusPx * 2)) + 3;
    // The image is placed on whole pixels and the sub-pixel part is drawn into it, so balls glide smoothly.
    float left = std::floor(centre.x - float(size) / 2), bottom = std::floor(centre.y - float(size) / 2);
    Vec2 inImage{centre.x - left, float(size) - (centre.y - bottom)};
    painter.setTransform(Affine2::identity());
    if (!painter.drawsPixels()) {
        static const Picture placeholder(1, 1);
        painter.drawPicture(placeholder, {left, bottom, float(size), float(size)}, tint_);
        return;
    }
    // Ball-local directions to camera space: camera axes are right, up and forward (away from the viewer).
    Quat q = o.rotation();
    Vec3 ax = q * Vec3::right(), ay = q * Vec3::up(), az = q * Vec3::forward();
    auto cam = [&](Vec3 v) {
        return Vec3{dot(v, view.cameraRight), dot(v, view.cameraUp), dot(v, view.cameraForward)};
    };
    Vec3 cx = cam(ax), cy = cam(ay), cz = cam(az);
    // Quaternion from the rotation matrix (columns cx, cy, cz).
    float m00 = cx.x, m11 = cy.y, m22 = cz.z;
    Quat rot;
    float tr = m00 + m11 + m22;
    if (tr > 0) {
        float k = std::sqrt(tr + 1) * 2;
        rot = {(cy.z - cz.y) / k, (cz.x - cx.z) / k, (cx.y - cy.x) / k, k / 4};
    } else if (m00 > m11 && m00 > m22) {
        float k = std::sqrt(1 + m00 - m11 - m22) * 2;
        rot = {k / 4, (cy.x + cx.y) / k, (cz.x + cx.z) / k, (cy.z - cz.y) / k};
    } else if (m11 > m22) {
        float k = std::sqrt(1 + m11 - m00 - m22) * 2;
        rot = {(cy.x + cx.y) / k, k / 4, (cz.y + cy.z) / k, (cz.x - cx.z) / k};
    } else {
        float k = std::sqrt(1 + m22 - m00 - m11) * 2;
        rot = {(cz.x + cx.z) / k, (cz.y + cy.z) / k, k / 4, (cx.y - cy.x) / k};
    }
    bool same = image_ && imageSize_ == size && imageFaceStamp_ == faceStamp_ &&
                std::abs(std::abs(rot.x * imageRotation_.x + rot.y * imageRotation_.y +
                                  rot.z * imageRotation_.z + rot.w * imageRotation_.w) -
                         1.0f) < 1e-7f &&
                (inImage - imageOffset_).sqrLength() < 0.0025f && std::abs(radiusPx - imageRadius_) < 0.02f;
    if (!same) {
        if (!image_)
            image_ = std::make_shared<Picture>();
        renderBallImageAt(*image_, size, face_, rot, inImage, radiusPx);
        imageRotation_ = rot;
        imageSize_ = size;
        imageFaceStamp_ = faceStamp_;
        imageOffset_ = inImage;
        imageRadius_ = radiusPx;
        ++imageRenders_;
    }
    painter.drawPicture(*image_, {left, bottom, float(size), float(size)}, tint_);
}

} // namespace zb
