// The PCK archive writer: packs a folder, or a tree given in memory, into the archive format the
// game mounts (root record, depth-first tables of 48-byte records, then the files' bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A directory or file to be packed. Names are written as given (one path component each).
struct NodoPck {
    std::string nombre;
    bool directorio = false;
    std::vector<uint8_t> datos;
    std::vector<NodoPck> hijos;
};

// The archive bytes of a tree whose root is a directory, its children in the order given. False
// (with a message in "error") when a name does not fit its 35 characters or the archive would
// pass 2 GiB.
bool ConstruyePck(const NodoPck& raiz, std::vector<uint8_t>& salida, std::string* error = nullptr);

// Reads a folder into a tree: names upper-cased, as the game looks them up, entries sorted by
// name. The root takes the folder's own name. False on a name clash after upper-casing, a
// name too long or an unreadable file.
bool LeeCarpetaPck(const std::string& carpeta, NodoPck& raiz, std::string* error = nullptr);

// Packs a folder into an archive file; its root is named after the folder ("DATA" for ".../DATA").
// 0 on success, with a message on stderr otherwise.
int EscribePck(const std::string& carpeta, const std::string& destino);
