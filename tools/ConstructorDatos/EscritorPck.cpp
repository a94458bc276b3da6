// The PCK archive writer and the "pck" order.
#include "ConstructorDatos/EscritorPck.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/LectorBytes.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Packs a folder into one archive in three stages: the folder is read recursively into a tree of
// nodes, the tree becomes a byte buffer, and the buffer goes to disk. The tables are written
// before any file's bytes, when file offsets are still unknown, so each file's record gets a zero
// offset and an entry in a pending list. The second pass walks that list in order, appends the
// bytes and patches the offsets. Failures travel up as false plus a message, which the command
// prints.
constexpr size_t kTamanoNombre = 36;
constexpr int32_t kTipoDirectorio = 1;
constexpr int32_t kTipoFichero = 0;
constexpr int32_t kTipoFin = 255;

bool Error(std::string* error, const std::string& texto) {
    if (error) *error = texto;
    return false;
}

bool NombreValido(const std::string& n) {
    // At most 35 characters, so the 36-byte field keeps a spare byte. The explicit length 3 keeps
    // the NUL in the forbidden set.
    return !n.empty() && n != "." && n != ".." && n.size() < kTamanoNombre &&
           n.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}

struct Pendiente {
    // Position in the output of the record's offset field. The node pointer stays valid only while
    // the tree is left unchanged.
    size_t posOffset;
    const NodoPck* fichero;
};

void EscribeRegistro(EscritorBytes& w, const std::string& nombre, int32_t tipo, int32_t tamano, int32_t offset) {
    w.EscribeCadenaFija(nombre, kTamanoNombre);
    w.EscribeInt32(tipo);
    w.EscribeInt32(tamano);
    w.EscribeInt32(offset);
}

// Depth first: a subdirectory's table follows its record directly, and the parent's next record
// follows the subdirectory's end record.
bool EscribeTabla(EscritorBytes& w, const NodoPck& dir, std::vector<Pendiente>& pendientes, std::string* error) {
    for (const NodoPck& h : dir.hijos) {
        if (!NombreValido(h.nombre))
            return Error(error, "bad name '" + h.nombre + "' (1 to 35 characters, no separators, not . or ..)");
        // Leaves room for this 48-byte record and one more, and keeps the offset computed below
        // within int32_t.
        if (w.Tamano() > size_t(INT32_MAX) - 96) return Error(error, "archive too large");
        if (h.directorio) {
            // The size is taken before the record is written, so adding 48 gives the start of the
            // child table.
            EscribeRegistro(w, h.nombre, kTipoDirectorio, 0, int32_t(w.Tamano() + 48));
            if (!EscribeTabla(w, h, pendientes, error)) return false;
        } else {
            if (h.datos.size() > size_t(INT32_MAX)) return Error(error, "file too large: " + h.nombre);
            // The offset field follows 36 + 4 + 4 bytes, hence 44 into the record.
            pendientes.push_back({w.Tamano() + 44, &h});
            EscribeRegistro(w, h.nombre, kTipoFichero, int32_t(h.datos.size()), 0);
        }
    }
    EscribeRegistro(w, "", kTipoFin, 0, 0);
    return true;
}

bool LeeDirectorio(const std::filesystem::path& ruta, NodoPck& nodo, std::string* error) {
    std::error_code ec;
    std::vector<NodoPck> hijos;
    for (const auto& e : std::filesystem::directory_iterator(ruta, ec)) {
        NodoPck h;
        h.nombre = NombreArchivo(e.path().filename().string().c_str());
        if (!NombreValido(h.nombre)) return Error(error, "bad name: " + e.path().string());
        if (e.is_directory()) {
            h.directorio = true;
            if (!LeeDirectorio(e.path(), h, error)) return false;
        } else if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            if (!f) return Error(error, "cannot read " + e.path().string());
            h.datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        } else {
            continue;
        }
        hijos.push_back(std::move(h));
    }
    // A folder that cannot be opened gives an empty loop, so this check keeps it from passing as
    // an empty directory.
    if (ec) return Error(error, "cannot read folder " + ruta.string());
    std::sort(hijos.begin(), hijos.end(), [](const NodoPck& a, const NodoPck& b) { return a.nombre < b.nombre; });
    // Sorting has put equal names side by side, so comparing neighbours finds every clash.
    for (size_t i = 1; i < hijos.size(); i++) {
        if (hijos[i].nombre == hijos[i - 1].nombre)
            return Error(error, "two entries named " + hijos[i].nombre + " in " + ruta.string());
    }
    nodo.hijos = std::move(hijos);
    return true;
}

int OrdenPck(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos pck FOLDER ARCHIVE\n");
        return 2;
    }
    return EscribePck(argv[0], argv[1]);
}

// Initialising this constant is what registers the order.
const bool g_registrada = RegistraOrdenDatos(
    {"pck", "FOLDER ARCHIVE: packs FOLDER (root named after it, e.g. DATA) into a PCK archive", OrdenPck});

} // namespace

bool ConstruyePck(const NodoPck& raiz, std::vector<uint8_t>& salida, std::string* error) {
    if (!NombreValido(raiz.nombre)) return Error(error, "bad root name '" + raiz.nombre + "'");
    EscritorBytes w;
    EscribeRegistro(w, raiz.nombre, kTipoDirectorio, 0, 48);
    std::vector<Pendiente> pendientes;
    if (!EscribeTabla(w, raiz, pendientes, error)) return false;
    for (const Pendiente& p : pendientes) {
        if (w.Tamano() + p.fichero->datos.size() > size_t(INT32_MAX)) return Error(error, "archive too large");
        // With root DATA holding one 5-byte file, records start at 0, 48 and 96; the data starts
        // at 144, which is patched in at 92.
        w.ParcheaUint32(p.posOffset, uint32_t(w.Tamano()));
        w.EscribeBytes(p.fichero->datos.data(), p.fichero->datos.size());
    }
    salida = std::move(w.Datos());
    return true;
}

bool LeeCarpetaPck(const std::string& carpeta, NodoPck& raiz, std::string* error) {
    std::error_code ec;
    std::filesystem::path ruta = std::filesystem::absolute(carpeta, ec).lexically_normal();
    if (ec || !std::filesystem::is_directory(ruta, ec)) return Error(error, "not a folder: " + carpeta);
    // A trailing separator leaves the last component empty; stepping to the parent path recovers
    // the folder's name.
    if (!ruta.has_filename()) ruta = ruta.parent_path();
    raiz = NodoPck();
    raiz.nombre = NombreArchivo(ruta.filename().string().c_str());
    raiz.directorio = true;
    if (!NombreValido(raiz.nombre)) return Error(error, "bad root name: " + carpeta);
    return LeeDirectorio(ruta, raiz, error);
}

int EscribePck(const std::string& carpeta, const std::string& destino) {
    NodoPck raiz;
    std::vector<uint8_t> bytes;
    std::string error;
    // The whole archive is built in memory first, so a failure here leaves the destination
    // untouched.
    if (!LeeCarpetaPck(carpeta, raiz, &error) || !ConstruyePck(raiz, bytes, &error)) {
        std::fprintf(stderr, "kstv2datos pck: %s\n", error.c_str());
        return 1;
    }
    if (!EscribeFicheroDatos(destino, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "kstv2datos pck: cannot write %s\n", destino.c_str());
        return 1;
    }
    return 0;
}
