#pragma once

#include "level/WidgetRef.h"
#include "ui/WidgetRegistry.h"

// The one window of a class that the game keeps for the whole run: made on first use (or by the
// front end's preloader), forgotten only once it is deleted.
template <class T>
class CKeptWindow
{
public:
    // The kept window, or null.
    static T* Get() { return Ref().Get(); }
    static void Set(T* window) { Ref().Reset(window); }
    // The kept window, made and kept when there is none yet.
    static T* GetOrCreate()
    {
        if (T* kept = Get())
            return kept;
        T* window = TVZ::tarvel::Create<T>();
        Set(window);
        return window;
    }

private:
    static CWidgetRef<T>& Ref()
    {
        static CWidgetRef<T> ref;
        return ref;
    }
};
