// Packed archives: mounting, look-up, positioned reads and extraction.
#include "utils/ArchivoPck.h"

#include "Plataforma/Rutas.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Mounts an archive by reading its whole directory tree into raiz_ at once, so that Find walks
// memory only and LeeEn fetches the bytes later. Open reads the root record and LeeDirectorio
// recurses from it, collecting files and subdirectories; a bad table ends in Falla, which drops
// the tree and closes the file. Find and Extrae give nothing until Open has succeeded. Record
// reads and extraction both go through LeeEn, which keeps posicion_ in step with the one shared
// file handle.
int ArchivoPck::Open(const char* ruta) {
    Close();
    error_.clear();
    encontrado_ = false;
    ruta_ = ruta ? ruta : "";
    fichero_ = GestorFicheros::OpenDisco(ruta, 0);
    if (!fichero_) {
        error_ = "cannot be opened";
        return 1;
    }
    encontrado_ = true;
    posicion_ = 0;
    tamanoFichero_ = fichero_->GetTamano();
    // Offsets and positions are int32_t, and this limit lets LeeRegistro cast a checked position
    // without losing bits.
    if (tamanoFichero_ >= INT32_MAX) {
        Falla("too large");
        return 1;
    }

    Registro raiz;
    if (tamanoFichero_ >= kTamanoRegistro) {
        // A short file mounts empty; otherwise the root record names the tree.
        std::set<int64_t> leidos;
        if (!LeeRegistro(0, raiz)) return 1;
        raiz_.nombre = raiz.nombre;
        if (LeeDirectorio(raiz_, raiz.offset, 0, leidos) < 0) return 1;
    }
    raiz_.construido = true;
    // Reading the tables moved the file, so the handle and posicion_ go back to the start
    // together; LeeEn skips its seek on the strength of that match.
    fichero_->Seek(0, Fichero::SEEK_INICIO);
    posicion_ = 0;
    montado_ = true;
    return 0;
}

bool ArchivoPck::Falla(const std::string& motivo) {
    if (error_.empty()) error_ = motivo;
    raiz_ = DirectorioPck();
    CloseFichero(fichero_);
    fichero_ = nullptr;
    montado_ = false;
    return false;
}

bool ArchivoPck::LeeRegistro(int64_t pos, Registro& r) {
    uint8_t bytes[kTamanoRegistro];
    // Subtracting the record size keeps a record from crossing the end: in a 100-byte file the
    // last position accepted is 52.
    if (pos < 0 || pos > tamanoFichero_ - kTamanoRegistro ||
        LeeEn(int32_t(pos), bytes, kTamanoRegistro) != kTamanoRegistro)
        return Falla("record at " + std::to_string(pos) + " past the end of the file");
    LectorBytes l(bytes, sizeof bytes);
    if (!l.LeeCadenaFija(r.nombre, kTamanoNombre))
        return Falla("unterminated name in the record at " + std::to_string(pos));
    return l.LeeInt32(r.tipo) && l.LeeInt32(r.tamano) && l.LeeInt32(r.offset);
}

int64_t ArchivoPck::LeeDirectorio(DirectorioPck& dir, int64_t offsetTabla, int profundidad, std::set<int64_t>& leidos) {
    if (profundidad > kProfundidadMaxima) return Falla("directories nested too deep at " + dir.nombre), -1;
    if (offsetTabla < 0 || offsetTabla > tamanoFichero_ - kTamanoRegistro)
        return Falla("table of " + dir.nombre + " past the end of the file"), -1;
    int64_t pos = offsetTabla;
    for (;;) {
        // Every record is read once: a second visit means the directory loops back on itself.
        if (pos > tamanoFichero_ - kTamanoRegistro)
            return Falla("table of " + dir.nombre + " without an end record"), -1;
        // The set spans the whole tree, so two directories that share one table are refused too,
        // not only a directory inside itself.
        if (!leidos.insert(pos).second) return Falla("directory " + dir.nombre + " loops"), -1;
        Registro r;
        if (!LeeRegistro(pos, r)) return -1;
        pos += kTamanoRegistro;
        if (r.tipo == kTipoFin) break;
        if (r.tipo == kTipoFichero) {
            // The sum is taken in 64 bits because two large int32_t values could overflow;
            // extraction later relies on these bounds.
            if (r.tamano < 0 || r.offset < 0 || int64_t(r.offset) + r.tamano > tamanoFichero_)
                return Falla("entry " + r.nombre + " past the end of the file"), -1;
            dir.ficheros.push_back(EntradaPck{r.nombre, r.offset, r.tamano, true});
        } else {
            DirectorioPck hijo;
            hijo.nombre = r.nombre;
            // The child's end position replaces the parent's: a child table at 96 with one file
            // record and an end record returns 192, where the parent goes on.
            pos = LeeDirectorio(hijo, r.offset, profundidad + 1, leidos);
            if (pos < 0) return -1;
            dir.subdirectorios.push_back(std::move(hijo));
        }
    }
    dir.construido = true;
    return pos;
}

// The error text and the found flag are left alone here; Open resets them itself after this call.
void ArchivoPck::Close() {
    raiz_ = DirectorioPck();
    CloseFichero(fichero_);
    fichero_ = nullptr;
    posicion_ = 0;
    tamanoFichero_ = 0;
    montado_ = false;
}

namespace {

bool EsSeparador(char c) { return c == '\\' || c == '/'; }

const EntradaPck* BuscaEn(const DirectorioPck& dir, const char* ruta) {
    if (!ruta || !*ruta || dir.nombre.empty()) return nullptr;
    // The first component must be this directory's name, whole.
    size_t l = dir.nombre.size();
    // The separator test keeps DATA from matching DATAX\A, and it runs only once the first l
    // characters are known to match, so ruta[l] lies inside the string.
    if (std::strncmp(ruta, dir.nombre.c_str(), l) != 0 || !EsSeparador(ruta[l])) return nullptr;
    const char* resto = ruta + l + 1;
    if (std::strpbrk(resto, "\\/")) {
        for (const DirectorioPck& sub : dir.subdirectorios) {
            if (const EntradaPck* e = BuscaEn(sub, resto)) return e;
        }
        return nullptr;
    }
    for (const EntradaPck& e : dir.ficheros) {
        if (e.nombre == resto) return &e;
    }
    return nullptr;
}

} // namespace

const EntradaPck* ArchivoPck::Find(const char* ruta) const { return montado_ ? BuscaEn(raiz_, ruta) : nullptr; }

int32_t ArchivoPck::LeeEn(int32_t offset, void* buffer, int32_t n) {
    if (!fichero_ || !buffer || n <= 0 || offset < 0) return 0;
    if (offset != posicion_) {
        fichero_->Seek(offset, Fichero::SEEK_INICIO);
        posicion_ = offset;
    }
    int32_t leidos = fichero_->Read(buffer, n);
    if (leidos < 0) leidos = 0;
    posicion_ += leidos;
    return leidos;
}

namespace {

// A name that stays inside the folder it is written to.
bool NombreSeguro(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find_first_of("\\/") == std::string::npos;
}

} // namespace

int ArchivoPck::ExtraeDirectorio(const DirectorioPck& dir, const std::string& carpeta) {
    if (!NombreSeguro(dir.nombre)) return 1;
    std::string destino = carpeta + "\\" + dir.nombre;
    if (!PlataformaCreaDirectorios(PlataformaRutaReal(destino))) return 1;
    constexpr int32_t kBloque = 64 * 1024 * 1024;
    for (const EntradaPck& e : dir.ficheros) {
        if (!NombreSeguro(e.nombre)) return 1;
        FicheroDisco* f = GestorFicheros::OpenDisco((destino + "\\" + e.nombre).c_str(), 1);
        if (!f) return 1;
        // An entry of 150 MB is copied in blocks of 64, 64 and 22 MB; an empty one skips the loop,
        // but its file is still created.
        std::vector<uint8_t> bloque(size_t(std::min(e.tamano, kBloque)));
        int32_t hecho = 0;
        while (hecho < e.tamano) {
            int32_t n = std::min(e.tamano - hecho, kBloque);
            // Leaving the loop instead of the method lets the file be closed before the short
            // count is reported.
            if (LeeEn(e.offset + hecho, bloque.data(), n) != n || f->Write(bloque.data(), n) != n) break;
            hecho += n;
        }
        CloseFichero(f);
        if (hecho != e.tamano) return 1;
    }
    for (const DirectorioPck& sub : dir.subdirectorios) {
        if (ExtraeDirectorio(sub, destino) != 0) return 1;
    }
    return 0;
}

int ArchivoPck::Extrae(const char* carpeta) {
    if (!montado_ || !carpeta || raiz_.nombre.empty()) return 1;
    return ExtraeDirectorio(raiz_, carpeta);
}
