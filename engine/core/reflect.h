#pragma once
// Component types and their fields, registered once. The one description serves scene loading,
// copying live objects and the runner's dump. Methods and routines callable by name are
// registered with their type too.
//
//   class Spinner : public eng::Component { public: float speed = 90; void Spin(); ... };
//   TWK_COMPONENT(Spinner) {            // in Spinner's .cpp
//     t.field("speed", &Spinner::speed);
//     t.state("turns", &Spinner::turns);  // runtime state: dumped, never loaded
//     t.method("Spin", &Spinner::Spin);
//   }
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/json.h"
#include "engine/math/math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace eng {

using json = nlohmann::json;
class Object;

// A loading failure: the message names the file, the object path and the field.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where references in data are resolved and what a load is doing.
class LoadContext {
 public:
  std::string file;
  std::string objectPath;
  std::string field;
  Object* fileRoot = nullptr;          // root object of the template being read, null in a scene
  bool templateRootPending = false;    // the next object made becomes fileRoot
  std::vector<Object*>* roots = nullptr;  // roots made by the outermost load
  bool copying = false;                // instance ids of the source map to their copies
  std::map<std::uint64_t, Tracked*>* copies = nullptr;
  std::vector<std::function<void()>> fixups;
  int depth = 0;                       // objects and template instances around the one being built

  [[noreturn]] void Fail(const std::string& what) const;
};

struct SaveContext {
  bool copying = false;  // references saved by instance id (copies) instead of paths (dumps)
};

template <class T, class Enable = void>
struct Codec;

// A plain record (struct of fields) registered for data: static void Describe(RecordBuilder<T>&).
template <class T>
class RecordBuilder;

template <class T>
concept Described = requires(RecordBuilder<T>& b) { T::Describe(b); };

struct FieldInfo {
  std::string name;
  bool runtime = false;  // state: dumped, not loaded or copied
  std::function<json(const void*, SaveContext&)> save;
  std::function<void(void*, const json&, LoadContext&)> load;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&, const Arg&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&, const Arg&)> make;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;
  std::map<std::string, RoutineInfo, std::less<>> routines;
  int order = 0;  // execution order: lower runs first in every step
  bool allowMultiple = true;
  std::uint8_t frameHooks = kAllFrameHooks;  // the hooks the type itself defines

  const FieldInfo* FindField(std::string_view n) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(std::string name, std::type_index t);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index t) const;
  template <class T>
  const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// Process-wide statics by class: shown in the dump, and put back to their defaults by ResetAll,
// the one reset of process state that tests run between cases. A static is registered once, next
// to its class's other registrations; its default is the value it holds then (its initialiser).
class StaticRegistry {
 public:
  static StaticRegistry& Get();
  // A dumped static; `reset`, when given, restores its default.
  void Add(const std::string& cls, const std::string& name, std::function<json()> get,
           std::function<void()> reset = {});
  // State left out of the dump (handles, owners of records) that ResetAll restores too.
  void AddReset(const std::string& cls, const std::string& name, std::function<void()> reset);
  json Dump() const;
  // Restores every registered default, by class and then name.
  void ResetAll() const;

 private:
  struct Entry {
    std::function<json()> get;  // empty: not dumped
    std::function<void()> reset;
  };
  std::map<std::string, std::map<std::string, Entry>> entries_;
};

// Dumped, and reset to the value it holds now.
template <class V>
void RegisterStatic(const std::string& cls, const std::string& name, V* var) {
  StaticRegistry::Get().Add(
      cls, name,
      [var] {
        SaveContext ctx;
        return Codec<V>::Save(*var, ctx);
      },
      [var, def = *var] { *var = def; });
}

// Reset to the value it holds now, not dumped: instance handles and other state without a codec.
template <class V>
void RegisterStaticReset(const std::string& cls, const std::string& name, V* var) {
  StaticRegistry::Get().AddReset(cls, name, [var, def = *var] { *var = def; });
}

// ---- codecs -------------------------------------------------------------------------------------

namespace detail {
[[noreturn]] void TypeFail(LoadContext& ctx, const char* expected, const json& j);

// Whether the JSON integer fits T (a wider value would wrap silently).
template <class T>
bool IntegerFits(const json& j) {
  using L = std::numeric_limits<T>;
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(L::max());
  const std::int64_t i = j.get<std::int64_t>();
  if constexpr (std::is_unsigned_v<T>) return i >= 0 && static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(L::max());
  else return i >= static_cast<std::int64_t>(L::min()) && i <= static_cast<std::int64_t>(L::max());
}

// Numbers beyond a float's range would load as infinity and spread as NaN.
[[noreturn]] void NonFiniteFail(LoadContext& ctx, const json& j);
template <class T>
T FiniteAs(const json& j, LoadContext& ctx) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) NonFiniteFail(ctx, j);
  return static_cast<T>(d);
}
}  // namespace detail

template <>
struct Codec<bool> {
  static json Save(bool v, SaveContext&) { return v; }
  static void Load(bool& v, const json& j, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) v = j.get<long long>() == 1;
    else detail::TypeFail(ctx, "a boolean", j);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static json Save(T v, SaveContext&) { return v; }
  static void Load(T& v, const json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) detail::TypeFail(ctx, "an integer", j);
    if (std::is_unsigned_v<T> && j.is_number_integer() && !j.is_number_unsigned() && j.get<long long>() < 0)
      detail::TypeFail(ctx, "a non-negative integer", j);
    // A value the field cannot hold would wrap silently.
    if (!detail::IntegerFits<T>(j)) detail::TypeFail(ctx, "an integer in range", j);
    v = j.get<T>();
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static json Save(T v, SaveContext&) { return v; }
  static void Load(T& v, const json& j, LoadContext& ctx) {
    if (!j.is_number()) detail::TypeFail(ctx, "a number", j);
    v = detail::FiniteAs<T>(j, ctx);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static json Save(T v, SaveContext&) { return static_cast<long long>(v); }
  static void Load(T& v, const json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) detail::TypeFail(ctx, "an integer (enum)", j);
    v = static_cast<T>(j.get<long long>());
  }
};

template <>
struct Codec<std::string> {
  static json Save(const std::string& v, SaveContext&) { return v; }
  static void Load(std::string& v, const json& j, LoadContext& ctx) {
    if (!j.is_string()) detail::TypeFail(ctx, "a string", j);
    v = j.get<std::string>();
  }
};

template <int N>
struct VecCodec {
  template <class V>
  static json Save(const V& v, SaveContext&) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  template <class V>
  static void Load(V& v, const json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) detail::TypeFail(ctx, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) detail::TypeFail(ctx, "numbers", j);
      v[i] = detail::FiniteAs<float>(j[i], ctx);
    }
  }
};
template <> struct Codec<Vec2> : VecCodec<2> {};
template <> struct Codec<Vec3> : VecCodec<3> {};
template <> struct Codec<Vec4> : VecCodec<4> {};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static json Save(const Quat& q, SaveContext& c) { return Codec<Vec3>::Save(EulerAngles(q), c); }
  static void Load(Quat& q, const json& j, LoadContext& ctx) {
    Vec3 e;
    Codec<Vec3>::Load(e, j, ctx);
    q = Euler(e);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static json Save(const std::vector<T>& v, SaveContext& c) {
    json a = json::array();
    for (const auto& e : v) a.push_back(Codec<T>::Save(e, c));
    return a;
  }
  static void Load(std::vector<T>& v, const json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::TypeFail(ctx, "an array", j);
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) Codec<T>::Load(v[i], j[i], ctx);
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static json Save(const std::array<T, N>& v, SaveContext& c) {
    json a = json::array();
    for (const auto& e : v) a.push_back(Codec<T>::Save(e, c));
    return a;
  }
  static void Load(std::array<T, N>& v, const json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) detail::TypeFail(ctx, "an array of the right length", j);
    for (std::size_t i = 0; i < N; ++i) Codec<T>::Load(v[i], j[i], ctx);
  }
};

namespace detail {
json SaveRef(const Tracked* t, SaveContext& ctx);
std::vector<Component*> ComponentsOf(Object* o);
// Resolves later (after every object of the load exists) and hands the target to assign.
void LoadRef(const json& j, LoadContext& ctx, std::function<bool(Object*, Tracked*)> assign,
             const char* what);
}  // namespace detail

// References: a path string ("Canvas/Health", "/GameManager/Canvas"), optionally with
// "#TypeName" naming the component; null for none.
template <class T>
struct Codec<Handle<T>> {
  static json Save(const Handle<T>& h, SaveContext& ctx) {
    const T* p = h.get();
    const Tracked* t = nullptr;
    if (p) {
      if constexpr (std::is_base_of_v<Tracked, T>) t = p;
      else t = dynamic_cast<const Tracked*>(p);
    }
    return detail::SaveRef(t, ctx);
  }
  static void Load(Handle<T>& h, const json& j, LoadContext& ctx) {
    h.reset();
    if (j.is_null()) return;
    Handle<T>* target = &h;
    detail::LoadRef(j, ctx, [target](Object* o, Tracked* t) -> bool {
      if constexpr (std::is_same_v<T, Object>) {
        if (!o) return false;
        *target = Handle<Object>(o);
        return true;
      } else {
        T* c = nullptr;
        if (t) c = dynamic_cast<T*>(t);
        else
          for (Component* x : detail::ComponentsOf(o))
            if ((c = dynamic_cast<T*>(x))) break;
        if (!c) return false;
        *target = Handle<T>(c);
        return true;
      }
    }, "object");
  }
};

// Types with their own JSON conversion (colours, curves, gradients of engine/math).
template <class T>
concept JsonConvertible = requires(const T& v, json& j) {
  { to_json(j, v) };
  { from_json(j, const_cast<T&>(v)) };
};

template <JsonConvertible T>
struct Codec<T, std::enable_if_t<!std::is_arithmetic_v<T> && !std::is_enum_v<T>>> {
  static json Save(const T& v, SaveContext&) {
    json j;
    to_json(j, v);
    return j;
  }
  static void Load(T& v, const json& j, LoadContext& ctx) {
    try {
      from_json(j, v);
    } catch (const std::exception& e) {
      ctx.Fail(e.what());
    }
  }
};

template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& out) : out_(out) {}
  template <class C, class M>
  RecordBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.save = [member](const void* obj, SaveContext& ctx) {
      return Codec<M>::Save(static_cast<const T*>(obj)->*member, ctx);
    };
    f.load = [member](void* obj, const json& j, LoadContext& ctx) {
      Codec<M>::Load(static_cast<T*>(obj)->*member, j, ctx);
    };
    out_.push_back(std::move(f));
    return *this;
  }
  template <class C, class M>
  RecordBuilder& state(std::string name, M C::*member) {
    field(std::move(name), member);
    out_.back().runtime = true;
    out_.back().load = nullptr;
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

namespace detail {
void LoadRecord(const std::vector<FieldInfo>& fields, void* obj, const json& j, LoadContext& ctx);
json SaveRecord(const std::vector<FieldInfo>& fields, const void* obj, SaveContext& ctx, bool withState);
template <class T>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    RecordBuilder<T> b(f);
    T::Describe(b);
    return f;
  }();
  return fields;
}
}  // namespace detail

template <Described T>
struct Codec<T> {
  static json Save(const T& v, SaveContext& ctx) { return detail::SaveRecord(detail::RecordFields<T>(), &v, ctx, false); }
  static void Load(T& v, const json& j, LoadContext& ctx) { detail::LoadRecord(detail::RecordFields<T>(), &v, j, ctx); }
};

// ---- component type builder ---------------------------------------------------------------------

template <class T>
class TypeBuilder : public RecordBuilder<T> {
 public:
  explicit TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info.fields), info_(info) {}

  // Execution order: lower runs first in every step (default 0).
  TypeBuilder& order(int o) { info_.order = o; return *this; }
  TypeBuilder& single() { info_.allowMultiple = false; return *this; }

  template <class C>
  TypeBuilder& method(std::string name, void (C::*fn)()) {
    info_.methods[name] = {name, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }
  template <class C, class P>
  TypeBuilder& method(std::string name, void (C::*fn)(P)) {
    using V = std::remove_cvref_t<P>;
    info_.methods[name] = {name, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(ArgAs<V>(a)); }};
    return *this;
  }
  template <class C>
  TypeBuilder& routine(std::string name, Routine (C::*fn)()) {
    info_.routines[name] = {name, [fn](Component& c, const Arg&) { return (static_cast<T&>(c).*fn)(); }};
    return *this;
  }
  template <class C, class P>
  TypeBuilder& routine(std::string name, Routine (C::*fn)(P)) {
    using V = std::remove_cvref_t<P>;
    info_.routines[name] = {name, [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(ArgAs<V>(a)); }};
    return *this;
  }

 private:
  template <class V>
  static V ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<V, std::string>) {
      if (auto* s = std::get_if<std::string>(&a)) return *s;
      return {};
    } else if constexpr (std::is_same_v<V, Arg>) {
      return a;
    } else {
      if (auto* f = std::get_if<float>(&a)) return static_cast<V>(*f);
      if (auto* i = std::get_if<int>(&a)) return static_cast<V>(*i);
      return V{};
    }
  }
  TypeInfo& info_;
};

namespace detail {
template <class T>
struct TypeRegistrar {
  TypeRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
    info.frameHooks = FrameHooksOf<T>();
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> b(info);
    describe(b);
  }
};
}  // namespace detail

}  // namespace eng

// Registers a component type under its C++ name; the block that follows describes it with `t`.
#define TWK_COMPONENT_NAMED(Type, Name)                                                         \
  static void TwkDescribe_##Type(::eng::TypeBuilder<Type>& t);                                  \
  [[maybe_unused]] static const ::eng::detail::TypeRegistrar<Type> twk_registrar_##Type{Name,   \
                                                                    &TwkDescribe_##Type};       \
  static void TwkDescribe_##Type([[maybe_unused]] ::eng::TypeBuilder<Type>& t)
#define TWK_COMPONENT(Type) TWK_COMPONENT_NAMED(Type, #Type)
