// Single instance: a lock file taken with flock stands for the named mutex, and a local socket
// lets a second instance ask the first to raise its window.
#pragma once

#include <string>

class CerrojoInstancia {
public:
    CerrojoInstancia() = default;
    ~CerrojoInstancia();
    CerrojoInstancia(const CerrojoInstancia&) = delete;
    CerrojoInstancia& operator=(const CerrojoInstancia&) = delete;

    // Takes the lock named "nombre" in the output folder. Returns true when another process
    // already holds it (the "mutex existed" answer); the lock is then not held by this one.
    bool Crea(const std::string& nombre);
    // First instance: listens for the second's request. Returns true once per request received.
    bool AtiendeAvisos();
    // Second instance: asks the holder to raise its window. True when the request was delivered.
    bool AvisaPrimera() const;
    void Suelta();

    bool Tomado() const { return fd_ >= 0; }

private:
    std::string rutaCerrojo_, rutaSocket_;
    int fd_ = -1;
    int socket_ = -1;
};
