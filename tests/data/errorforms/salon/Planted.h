/*
 * Keeps a string and lends it by reference, valid while its object lives.
 */
#pragma once
#include <string>
class Kit {
public:
    const std::string& error() const { return error_; }

private:
    std::string error_;
};
