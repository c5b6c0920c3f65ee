// A scope in which definitions built in code are read the way a stream would read them.
#pragma once

#include <vector>

namespace reportengine {

class EngineComponent;

// Every component created on this thread while the scope lives, and every one included into it, is in the
// reading and loading states; when the outermost scope ends, each gets Loaded once, in the order it entered.
// A scope left by an exception ends the states without Loaded. Scopes nest: an inner one joins the outer.
// Inside a scope, setters behave as they do for a stream being read: they store the value as given and skip
// their side effects (a band height is not converted to the band's units, a memo's stretch does not change its
// band's print height). Code that builds a report in a scope sets such values the way a stream would hold them.
class LoadingScope {
public:
    LoadingScope();
    ~LoadingScope();
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

    // Puts a component made before the scope into it.
    void Include(EngineComponent* component);
    // Ends the scope now: unlike the end of its lifetime, a Loaded that raises passes its exception on (the
    // components not yet loaded leave their states without Loaded).
    void Finish();

    // Used by the components themselves.
    static void Created(EngineComponent* component);
    static void Freed(EngineComponent* component);

private:
    void End(bool failed);

    bool finished_ = false;
    LoadingScope* outer_;
    int exceptions_;
    std::vector<EngineComponent*> loading_;
};

}  // namespace reportengine
