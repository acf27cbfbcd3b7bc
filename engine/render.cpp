/*
 * Reads material files into shared, read-only materials and hands them to mesh renderers when they
 * wake. A load answers from the cache when it can; otherwise it parses the JSON, takes the sky or
 * the surface branch by `kind`, and converts the fields by their types. One flag carries success
 * from step to step, so the first bad field is reported and ends the reading. The outcome, a
 * material or null, is cached either way.
 */
#include "engine/render.h"

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/diagnostics.h"
#include "engine/image_check.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

// Lets content name a shape by its lower-case word. The match is exact, so "Cube" is refused, and
// `out` is written only on a match.
template <>
struct FieldConverter<MeshShape> {
  static bool read(const nlohmann::json& value, const ObjectIds&, MeshShape& out,
                   std::string& error) {
    static constexpr std::pair<std::string_view, MeshShape> kNames[] = {
        {"cube", MeshShape::Cube},         {"sphere", MeshShape::Sphere},
        {"cylinder", MeshShape::Cylinder}, {"capsule", MeshShape::Capsule},
        {"plane", MeshShape::Plane},       {"quad", MeshShape::Quad},
    };
    if (value.is_string()) {
      for (const auto& [name, shape] : kNames) {
        if (value.get<std::string>() == name) {
          out = shape;
          return true;
        }
      }
    }
    error = "expected cube, sphere, cylinder, capsule, plane or quad";
    return false;
  }
};

namespace {

// Takes a named queue or an integer as it stands: 2500 falls between geometry (2000) and
// transparent (3000), while 2500.0 is refused because it parses as a float. It gives no reason on
// failure; the caller words the message.
bool readQueue(const nlohmann::json& value, int& out) {
  static constexpr std::pair<std::string_view, int> kNames[] = {
      {"background", Material::kBackgroundQueue},
      {"geometry", Material::kGeometryQueue},
      {"transparent", Material::kTransparentQueue},
  };
  if (value.is_number_integer()) {
    out = value.get<int>();
    return true;
  }
  if (value.is_string()) {
    for (const auto& [name, queue] : kNames) {
      if (value.get<std::string>() == name) {
        out = queue;
        return true;
      }
    }
  }
  return false;
}

// The sky's optional fields: its light, its moon and its stars. Each one present must read;
// the first that does not is reported by name.
template <class Fail>
bool readSkyExtras(const nlohmann::json& doc, Material& sky, const Fail& fail) {
  ObjectIds none;
  std::string why;
  auto read = [&](const char* name, auto& out) {
    // An absent field keeps the default in `Material`. This test must come first, because indexing
    // a const json with a missing key is undefined.
    if (!doc.contains(name)) {
      return true;
    }
    why.clear();
    if (!FieldConverter<std::decay_t<decltype(out)>>::read(doc[name], none, out, why)) {
      fail(std::string("field ") + name + ": " + why);
      return false;
    }
    return true;
  };
  if (!(read("ambient", sky.ambient) && read("moonAt", sky.moonAt) &&
        read("moonRadius", sky.moonRadius) && read("moonColor", sky.moonColor) &&
        read("starCount", sky.starCount) && read("starsAbove", sky.starsAbove) &&
        read("starColor", sky.starColor))) {
    return false;
  }
  // The ranges are checked once all the fields have read. At the upper limit of 0.5 the moon's
  // diameter equals the picture's height.
  if (sky.moonRadius < 0.0f || sky.moonRadius > 0.5f) {
    fail("field moonRadius: expected a fraction of the height from 0 to 0.5");
    return false;
  }
  constexpr int kMostStars = 2000;
  if (sky.starCount < 0 || sky.starCount > kMostStars) {
    fail("field starCount: expected 0 to " + std::to_string(kMostStars));
    return false;
  }
  if (sky.starsAbove < 0.0f || sky.starsAbove > 1.0f) {
    fail("field starsAbove: expected a fraction of the height from 0 to 1");
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const Material> MaterialLibrary::load(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    return it->second;
  }
  std::shared_ptr<const Material> result;
  std::string file = std::string(path) + ".json";
  auto fail = [&](const std::string& why) { diagnostics_.report(file, why); };
  if (auto text = resources_.loadFile(file)) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the check below.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto material = std::make_shared<Material>();
    material->path = std::string(path);
    ObjectIds none;
    std::string why;
    bool ok = doc.is_object();
    if (!ok) {
      fail("not a JSON object");
    } else if (doc.value("kind", std::string("surface")) == "sky") {
      material->kind = Material::Kind::Sky;
      ok = doc.contains("colors") &&
           FieldConverter<std::vector<Color>>::read(doc["colors"], none, material->colors, why);
      // When the key is absent the converter does not run and `why` stays empty, which is how
      // "missing" gets reported.
      if (!ok) {
        fail("field colors: " + (why.empty() ? std::string("missing") : why));
      }
      ok = ok && readSkyExtras(doc, *material, fail);
    } else {
      if (doc.contains("color")) {
        ok = FieldConverter<Color>::read(doc["color"], none, material->color, why);
        if (!ok) {
          fail("field color: " + why);
        }
      }
      if (ok && doc.contains("queue")) {
        ok = readQueue(doc["queue"], material->renderQueue);
        if (!ok) {
          fail("field queue: expected background, geometry, transparent or an integer");
        }
      }
      if (ok && doc.contains("texture")) {
        ok = FieldConverter<std::string>::read(doc["texture"], none, material->texture, why);
        if (!ok) {
          fail("field texture: " + why);
        }
      }
    }
    if (ok && !material->texture.empty()) {
      // A texture that cannot be drawn leaves the surface in its colour; it is said here, once.
      loadCheckedPng(resources_, diagnostics_, material->texture, file);
    }
    if (ok) {
      result = std::move(material);
    }
  } else {
    fail("material \"" + std::string(path) + "\" not found");
  }
  // A failure is stored as null too, so later loads of the same path return at once without a
  // second report.
  cache_.emplace(std::string(path), result);
  return result;
}

void MeshRenderer::describeFields(FieldBinder<MeshRenderer>& fields) {
  fields.field("shape", &MeshRenderer::shape)
      .field("material", &MeshRenderer::material)
      .field("color", &MeshRenderer::tint)
      .field("unlit", &MeshRenderer::unlit);
}

// Loads from the `material` path set by then; assigning `material` afterwards leaves `loaded_` as
// it was.
void MeshRenderer::awake() {
  if (!material.empty()) {
    loaded_ = world().materials().load(material);
  }
}

}  // namespace engine
