// Stand-in for the behaviour base class until the class registries and behaviours are built.
#pragma once

class Compor {
public:
    virtual ~Compor() = default;
};
