#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// The class binder: engine classes as script classes in the global table "SLB", with their
// bases, constructors, methods and properties, and engine objects handed to scripts as boxes.
//
//   binder.Class<TVZ::Vector>("Vector")
//       .Constructor([](float x, float y) { return TVZ::Vector(x, y, 0.0f); })
//       .Method("GetLength", &TVZ::Vector::GetLength)
//       .Property("x", &TVZ::Vector::x);
//
// Ownership: a constructor that returns a value gives the script a copy it owns (freed by the
// garbage collector); one that returns a pointer gives a reference, or an owned object when told
// so. Objects with a life token (GetLifeToken) are checked on every use: a deleted one is a script
// error. A parameter of type Taken<T> takes an object the script owns over to the engine.
// Every call is checked for its argument count and types; C++ exceptions become script errors.
namespace TVZ::script
{
class CLuaBinder;
struct SClassInfo;

// A function callable from scripts.
class ICallable
{
public:
    virtual ~ICallable() = default;
    virtual int Call(lua_State* L) = 0;
};

// A read-write field of a script class.
class IProperty
{
public:
    virtual ~IProperty() = default;
    virtual int Get(lua_State* L, void* object) = 0;
    // The new value is at the given stack index.
    virtual void Set(lua_State* L, void* object, int index) = 0;
};

// A registered script class.
struct SClassInfo
{
    std::string name;
    const SClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;         // a pointer of this class as one of the base class
    const void* (*identity)(void*) = nullptr; // the address of the whole object
    std::map<std::string, std::unique_ptr<IProperty>> properties;
    int metatable = LUA_NOREF; // registry reference of the boxes' metatable
    int table = LUA_NOREF;     // registry reference of the class table
    ICallable* constructor = nullptr;
};

// The userdata of an engine object in a script.
struct SBox
{
    void* object = nullptr;           // a pointer of the box's class
    const SClassInfo* cls = nullptr;
    const void* identity = nullptr;   // for ==
    void (*destroy)(void*) = nullptr; // set while the script owns the object
    std::weak_ptr<const void> life;   // the object's life token, when it has one
    bool tracked = false;             // whether the life token is checked
    bool given = false;               // the script gave the object to the engine
    bool collected = false;           // the collector finalised the box
};

// A parameter that takes an object the script owns over to the engine (nil gives null).
template <class T>
struct Taken
{
    T* ptr = nullptr;
    int index = 0; // the box's stack slot, given away once every argument was read
};

// A parameter that accepts any script value.
struct SLuaValue
{
    lua_State* L = nullptr;
    int index = 0;
};

// How a constructor's pointer is handed over.
enum class EOwnership
{
    Reference, // the engine keeps the object (widgets: the widget registry)
    Script     // the script owns it until it gives it away (Taken) or collects it
};

namespace detail
{
template <class T>
concept HasLifeToken = requires(T* object) {
    { object->GetLifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};

[[noreturn]] void Error(lua_State* L, const char* format, ...);
const char* TypeNameAt(lua_State* L, int index);
// The box at a stack index, or null for any other value.
SBox* ToBox(lua_State* L, int index);
// The box's object as one of the target class (null when the class is not among its bases).
void* Upcast(const SBox& box, const SClassInfo* target);
// The count of parameters against the values given (a method's object counted in both).
void CheckArgCount(lua_State* L, const char* name, int expected, int given, bool method);
int Trampoline(lua_State* L);
lua_Number CheckNumber(lua_State* L, int index, const char* fn, int arg);

// Number conversions that never overflow: NaN gives 0, values beyond the range are clamped
// (unsigned values wrap like the original's 32-bit conversion).
template <class T>
T NumberTo(lua_Number value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        return static_cast<T>(value);
    }
    else if constexpr (std::is_unsigned_v<T>)
    {
        if (!(value == value))
            return 0;
        const double limit = 9.2e18;
        const double clamped = value < -limit ? -limit : (value > limit ? limit : value);
        return static_cast<T>(static_cast<uint64_t>(static_cast<int64_t>(clamped)));
    }
    else
    {
        if (!(value == value))
            return 0;
        if (value <= static_cast<double>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (value >= static_cast<double>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(value);
    }
}

// Runs an engine call; a C++ exception becomes a script error.
template <class Body>
void Guarded(lua_State* L, const char* name, Body&& body)
{
    std::string message;
    bool failed = false;
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        failed = true;
        message = e.what();
    }
    catch (...)
    {
        failed = true;
        message = "unknown exception";
    }
    if (failed)
        Error(L, "%s: %s", name, message.c_str());
}
} // namespace detail

// The script classes of one Lua state and the functions bound into it.
class CLuaBinder
{
public:
    // Creates the table "SLB" with its function "using" and remembers the binder in the state.
    explicit CLuaBinder(lua_State* L);
    ~CLuaBinder();
    CLuaBinder(const CLuaBinder&) = delete;
    CLuaBinder& operator=(const CLuaBinder&) = delete;

    // The binder of a state (null for a state without one).
    static CLuaBinder* From(lua_State* L);
    lua_State* GetState() const { return m_L; }

    template <class T>
    class CClassBuilder;

    // Registers (or extends) the script class of an engine class.
    template <class T>
    CClassBuilder<T> Class(const std::string& name);

    // The script class of an engine class, or null.
    const SClassInfo* Find(std::type_index type) const;
    template <class T>
    const SClassInfo* Find() const
    {
        return Find(std::type_index(typeid(std::remove_cv_t<T>)));
    }

    // A global number.
    void SetGlobalNumber(const std::string& name, double value);
    // A global object: a reference, or owned by the script state.
    template <class T>
    void SetGlobalObject(const std::string& name, T* object, EOwnership ownership = EOwnership::Reference)
    {
        PushObject(m_L, object, ownership == EOwnership::Script);
        lua_setglobal(m_L, name.c_str());
    }

    // Pushes an object as a box of its static class (nil for null); owned boxes delete it when collected.
    template <class T>
    static void PushObject(lua_State* L, T* object, bool owned = false);
    // Pushes an object under the script class of Shown, a class derived from its own: a T that
    // is a Shown goes as one; any other keeps its own class for every check (arguments, fields,
    // identity) and only looks its methods up in Shown's class, whose methods must then take a
    // T and check the class themselves. Scripts' unchecked casts ("ToMarket") hand objects on so.
    template <class Shown, class T>
    static void PushObjectAs(lua_State* L, T* object);
    // The object at a stack index as a T (an error names the function and argument on failure).
    template <class T>
    static T* CheckObject(lua_State* L, int index, const char* fn, int arg, bool allowNil);
    // A script-owned object that may be taken over to the engine (see Give).
    template <class T>
    static T* TakeObject(lua_State* L, int index, const char* fn, int arg);
    // The engine takes the object of the box at the stack index: the collector leaves it alone.
    static void Give(lua_State* L, int index);

    // Keeps a callable for the state's life and pushes it as a function.
    void PushCallable(std::unique_ptr<ICallable> callable);

    // Names of the classes in the order of registration.
    const std::vector<std::string>& GetClassNames() const { return m_Order; }

private:
    SClassInfo& CreateClass(std::type_index type, const std::string& name);
    void SetBase(SClassInfo& info, const SClassInfo* base, void* (*toBase)(void*));
    void SetConstructor(SClassInfo& info, std::unique_ptr<ICallable> callable);
    void SetMethod(SClassInfo& info, const std::string& name, std::unique_ptr<ICallable> callable);

    lua_State* m_L;
    std::map<std::type_index, std::unique_ptr<SClassInfo>> m_Classes;
    std::vector<std::string> m_Order;
    std::vector<std::unique_ptr<ICallable>> m_Callables;
};

// ---------------------------------------------------------------------------------------------
// Argument conversion: SArg<T>::Get reads a stack slot, Pass hands it to the C++ function.

template <class T, class Enable = void>
struct SArg
{
    // Registered classes by value or reference.
    using Stored = T*;
    static T* Get(lua_State* L, int index, const char* fn, int arg)
    {
        return CLuaBinder::CheckObject<T>(L, index, fn, arg, false);
    }
    static T& Pass(T* value) { return *value; }
};

template <class T>
struct SArg<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
{
    using Stored = T*;
    static T* Get(lua_State* L, int index, const char* fn, int arg)
    {
        return CLuaBinder::CheckObject<std::remove_cv_t<T>>(L, index, fn, arg, true);
    }
    static T* Pass(T* value) { return value; }
};

template <>
struct SArg<bool>
{
    using Stored = bool;
    static bool Get(lua_State* L, int index, const char*, int) { return lua_toboolean(L, index) != 0; }
    static bool Pass(bool value) { return value; }
};

template <class T>
struct SArg<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
{
    using Stored = T;
    static T Get(lua_State* L, int index, const char* fn, int arg)
    {
        return detail::NumberTo<T>(detail::CheckNumber(L, index, fn, arg));
    }
    static T Pass(T value) { return value; }
};

template <>
struct SArg<std::string>
{
    using Stored = std::string;
    static std::string Get(lua_State* L, int index, const char* fn, int arg);
    static const std::string& Pass(const std::string& value) { return value; }
};

template <>
struct SArg<const char*>
{
    using Stored = std::string;
    static std::string Get(lua_State* L, int index, const char* fn, int arg)
    {
        return SArg<std::string>::Get(L, index, fn, arg);
    }
    static const char* Pass(const std::string& value) { return value.c_str(); }
};

template <class T>
struct SArg<Taken<T>>
{
    using Stored = Taken<T>;
    static Taken<T> Get(lua_State* L, int index, const char* fn, int arg)
    {
        return Taken<T>{CLuaBinder::TakeObject<T>(L, index, fn, arg), index};
    }
    static Taken<T> Pass(Taken<T> value) { return value; }
};

// Once every argument was read, the objects of Taken arguments go to the engine.
template <class S>
void CommitArg(lua_State*, const S&)
{
}
template <class T>
void CommitArg(lua_State* L, const Taken<T>& taken)
{
    if (taken.ptr)
        CLuaBinder::Give(L, taken.index);
}

template <>
struct SArg<SLuaValue>
{
    using Stored = SLuaValue;
    static SLuaValue Get(lua_State* L, int index, const char*, int) { return SLuaValue{L, index}; }
    static SLuaValue Pass(SLuaValue value) { return value; }
};

template <class P>
using ArgOf = SArg<std::remove_cvref_t<P>>;

// ---------------------------------------------------------------------------------------------
// Results: SResult<R>::Push leaves the value on the stack and returns how many it pushed.

template <class R, class Enable = void>
struct SResult
{
    // Registered classes by value: the script owns a copy.
    static int Push(lua_State* L, R&& value, bool)
    {
        CLuaBinder::PushObject(L, new R(std::move(value)), true);
        return 1;
    }
};

template <class T>
struct SResult<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
{
    static int Push(lua_State* L, T* value, bool owned)
    {
        CLuaBinder::PushObject(L, const_cast<std::remove_cv_t<T>*>(value), owned);
        return 1;
    }
};

// A result handed to the script under the script class of Shown (CLuaBinder::PushObjectAs).
template <class Shown, class T>
struct SShownAs
{
    T* object = nullptr;
};

template <class Shown, class T>
struct SResult<SShownAs<Shown, T>>
{
    static int Push(lua_State* L, SShownAs<Shown, T> value, bool)
    {
        CLuaBinder::PushObjectAs<Shown>(L, value.object);
        return 1;
    }
};

template <class T>
struct SResult<T&>
{
    static int Push(lua_State* L, T& value, bool)
    {
        CLuaBinder::PushObject(L, const_cast<std::remove_cv_t<T>*>(&value), false);
        return 1;
    }
};

template <>
struct SResult<bool>
{
    static int Push(lua_State* L, bool value, bool)
    {
        lua_pushboolean(L, value ? 1 : 0);
        return 1;
    }
};

template <class R>
struct SResult<R, std::enable_if_t<std::is_arithmetic_v<R> && !std::is_same_v<R, bool>>>
{
    static int Push(lua_State* L, R value, bool)
    {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return 1;
    }
};

template <>
struct SResult<std::string>
{
    static int Push(lua_State* L, const std::string& value, bool)
    {
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    }
};

template <>
struct SResult<const std::string&>
{
    static int Push(lua_State* L, const std::string& value, bool)
    {
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    }
};

template <>
struct SResult<const char*>
{
    static int Push(lua_State* L, const char* value, bool)
    {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
        return 1;
    }
};

// ---------------------------------------------------------------------------------------------
// Signatures of lambdas, function pointers and member function pointers.

template <class F>
struct SSignature : SSignature<decltype(&F::operator())>
{
};
template <class R, class... A>
struct SSignature<R (*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class L, class R, class... A>
struct SSignature<R (L::*)(A...) const>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class L, class R, class... A>
struct SSignature<R (L::*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
};

// Calls a C++ function with the script's arguments from a stack index on.
template <class F, class R, class ArgsTuple>
class CBoundCallable;

template <class F, class R, class... A>
class CBoundCallable<F, R, std::tuple<A...>> : public ICallable
{
public:
    // first: stack index of the first parameter; method: whether that parameter is the object
    // (then the arguments are numbered from the next one).
    CBoundCallable(F function, std::string name, int first, bool method, bool ownedResult)
        : m_Function(std::move(function))
        , m_Name(std::move(name))
        , m_First(first)
        , m_Method(method)
        , m_OwnedResult(ownedResult)
    {
    }

    int Call(lua_State* L) override
    {
        detail::CheckArgCount(L, m_Name.c_str(), static_cast<int>(sizeof...(A)), lua_gettop(L) - (m_First - 1),
                              m_Method);
        return Invoke(L, std::index_sequence_for<A...>());
    }

private:
    template <size_t... I>
    int Invoke(lua_State* L, std::index_sequence<I...>)
    {
        [[maybe_unused]] const int offset = m_Method ? 0 : 1;
        // Braces: the arguments are read from left to right.
        std::tuple<typename ArgOf<A>::Stored...> stored{
            ArgOf<A>::Get(L, m_First + static_cast<int>(I), m_Name.c_str(), static_cast<int>(I) + offset)...};
        (CommitArg(L, std::get<I>(stored)), ...);
        if constexpr (std::is_void_v<R>)
        {
            detail::Guarded(L, m_Name.c_str(), [&] { m_Function(ArgOf<A>::Pass(std::get<I>(stored))...); });
            return 0;
        }
        else if constexpr (std::is_reference_v<R>)
        {
            std::remove_reference_t<R>* result = nullptr;
            detail::Guarded(L, m_Name.c_str(), [&] { result = &m_Function(ArgOf<A>::Pass(std::get<I>(stored))...); });
            return SResult<R>::Push(L, *result, m_OwnedResult);
        }
        else
        {
            std::optional<R> result;
            detail::Guarded(L, m_Name.c_str(), [&] { result.emplace(m_Function(ArgOf<A>::Pass(std::get<I>(stored))...)); });
            return SResult<R>::Push(L, std::move(*result), m_OwnedResult);
        }
    }

    F m_Function;
    std::string m_Name;
    int m_First;
    bool m_Method;
    bool m_OwnedResult;
};

template <class F>
std::unique_ptr<ICallable> MakeCallable(F function, std::string name, int first, bool method, bool ownedResult = false)
{
    using Sig = SSignature<F>;
    return std::make_unique<CBoundCallable<F, typename Sig::Result, typename Sig::Args>>(
        std::move(function), std::move(name), first, method, ownedResult);
}

// A member function as a callable whose first parameter is the object.
template <class T, class R, class... A>
auto AsFunction(R (T::*method)(A...))
{
    return [method](T& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
}
template <class T, class R, class... A>
auto AsFunction(R (T::*method)(A...) const)
{
    return [method](T& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
}
template <class F>
F AsFunction(F function)
{
    return function;
}

// A data member as a read-write property.
template <class T, class M>
class CMemberProperty : public IProperty
{
public:
    explicit CMemberProperty(M T::*member, std::string name) : m_Member(member), m_Name(std::move(name)) {}
    int Get(lua_State* L, void* object) override
    {
        // A copy: a member of a registered value class is handed to the script as its own.
        M value = static_cast<T*>(object)->*m_Member;
        return SResult<M>::Push(L, std::move(value), false);
    }
    void Set(lua_State* L, void* object, int index) override
    {
        static_cast<T*>(object)->*m_Member = SArg<M>::Pass(SArg<M>::Get(L, index, m_Name.c_str(), 1));
    }

private:
    M T::*m_Member;
    std::string m_Name;
};

// ---------------------------------------------------------------------------------------------

template <class T>
class CLuaBinder::CClassBuilder
{
public:
    CClassBuilder(CLuaBinder& binder, SClassInfo& info) : m_Binder(binder), m_Info(info) {}

    // The base class (registered before); its methods and properties become callable here.
    template <class B>
    CClassBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        m_Binder.SetBase(m_Info, m_Binder.Find<B>(),
                         [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // The constructor: a function of the script's arguments that returns the new object.
    template <class F>
    CClassBuilder& Constructor(F function, EOwnership ownership = EOwnership::Reference)
    {
        m_Binder.SetConstructor(m_Info, MakeCallable(std::move(function), m_Info.name, 2, false,
                                                     ownership == EOwnership::Script));
        return *this;
    }

    // A method: a member function, or a function whose first parameter is the object.
    template <class F>
    CClassBuilder& Method(const std::string& name, F function)
    {
        m_Binder.SetMethod(m_Info, name, MakeCallable(AsFunction(function), m_Info.name + ":" + name, 1, true));
        return *this;
    }

    // A read-write property of a data member.
    template <class M>
    CClassBuilder& Property(const std::string& name, M T::*member)
    {
        m_Info.properties[name] = std::make_unique<CMemberProperty<T, M>>(member, m_Info.name + "." + name);
        return *this;
    }

private:
    CLuaBinder& m_Binder;
    SClassInfo& m_Info;
};

template <class T>
CLuaBinder::CClassBuilder<T> CLuaBinder::Class(const std::string& name)
{
    SClassInfo& info = CreateClass(std::type_index(typeid(T)), name);
    info.identity = [](void* p) -> const void* {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(static_cast<T*>(p));
        else
            return p;
    };
    return CClassBuilder<T>(*this, info);
}

template <class T>
void CLuaBinder::PushObject(lua_State* L, T* object, bool owned)
{
    if (!object)
    {
        lua_pushnil(L);
        return;
    }
    CLuaBinder* binder = From(L);
    const SClassInfo* info = binder ? binder->Find<T>() : nullptr;
    if (!info)
    {
        if (owned)
            delete object;
        detail::Error(L, "a class without a script name was handed to a script");
    }
    void* memory = lua_newuserdata(L, sizeof(SBox));
    SBox* box = new (memory) SBox();
    box->object = static_cast<void*>(object);
    box->cls = info;
    box->identity = info->identity(box->object);
    if (owned)
        box->destroy = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (detail::HasLifeToken<T>)
    {
        box->life = object->GetLifeToken();
        box->tracked = true;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->metatable);
    lua_setmetatable(L, -2);
}

template <class Shown, class T>
void CLuaBinder::PushObjectAs(lua_State* L, T* object)
{
    static_assert(std::is_base_of_v<T, Shown> && std::is_polymorphic_v<T>, "Shown must derive from the object's class");
    if (auto* shown = dynamic_cast<Shown*>(object))
    {
        PushObject(L, shown);
        return;
    }
    PushObject(L, object);
    if (!object)
        return;
    CLuaBinder* binder = From(L);
    const SClassInfo* info = binder ? binder->Find<Shown>() : nullptr;
    if (!info)
        detail::Error(L, "a class without a script name was handed to a script");
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->metatable);
    lua_setmetatable(L, -2);
}

template <class T>
T* CLuaBinder::CheckObject(lua_State* L, int index, const char* fn, int arg, bool allowNil)
{
    if (allowNil && lua_isnoneornil(L, index))
        return nullptr;
    CLuaBinder* binder = From(L);
    const SClassInfo* target = binder ? binder->Find<T>() : nullptr;
    const char* wanted = target ? target->name.c_str() : "object";
    SBox* box = detail::ToBox(L, index);
    if (!box)
    {
        if (arg == 0)
            detail::Error(L, "%s: called on %s (a %s expected)", fn, detail::TypeNameAt(L, index), wanted);
        detail::Error(L, "%s: argument %d: %s expected, got %s", fn, arg, wanted, detail::TypeNameAt(L, index));
    }
    void* object = detail::Upcast(*box, target);
    if (!object)
    {
        if (arg == 0)
            detail::Error(L, "%s: called on a %s (a %s expected)", fn, box->cls->name.c_str(), wanted);
        detail::Error(L, "%s: argument %d: %s expected, got %s", fn, arg, wanted, box->cls->name.c_str());
    }
    if (box->collected || (box->tracked && box->life.expired()))
    {
        if (arg == 0)
            detail::Error(L, "%s: the %s was deleted", fn, box->cls->name.c_str());
        detail::Error(L, "%s: argument %d: the %s was deleted", fn, arg, box->cls->name.c_str());
    }
    // Without a life token an object given away cannot be checked any more.
    if (!box->tracked && box->given)
        detail::Error(L, "%s: argument %d: the %s belongs to the engine now", fn, arg, box->cls->name.c_str());
    return static_cast<T*>(object);
}

template <class T>
T* CLuaBinder::TakeObject(lua_State* L, int index, const char* fn, int arg)
{
    T* object = CheckObject<T>(L, index, fn, arg, true);
    if (!object)
        return nullptr;
    SBox* box = detail::ToBox(L, index);
    if (!box->destroy)
        detail::Error(L, "%s: argument %d: the %s already belongs to the engine", fn, arg, box->cls->name.c_str());
    return object;
}
} // namespace TVZ::script
