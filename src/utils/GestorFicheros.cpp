// The file manager.
#include "utils/GestorFicheros.h"

#include "Plataforma/AtributosFichero.h"
#include "Plataforma/Rutas.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/RegistroLecturas.h"
#include "utils/TextoSinCaso.h"
#include "utils/TablaCadenas.h"

#include <cstdio>

// May be null: the stream and saving code test it before use.
GestorFicheros* g_GestorFicheros = nullptr;

// The first call keeps archives mounted before it; a later one drops them, which ends the use of
// streams still open on them. Names are joined to the directory as they are, so it must bring its
// own final separator. The directory is stored even when the result is 1.
int GestorFicheros::SetDirectorio(const char* dir) {
    if (iniciado_) archivos_.clear();
    iniciado_ = true;
    directorio_ = dir ? dir : "";
    checksumA = checksumB = 0;
    checksumActivo = checksumGuardado = false;
    return PlataformaEsDirectorio(directorio_.empty() ? "." : directorio_) ? 0 : 1;
}

void GestorFicheros::Clear() {
    archivos_.clear();
    iniciado_ = false;
    directorio_.clear();
}

int GestorFicheros::AddPck(const char* ruta) {
    auto archivo = std::make_unique<ArchivoPck>();
    if (archivo->Open(ruta) != 0) {
        // A missing archive is normal (the data may all be loose); a broken one is worth a word.
        if (archivo->IsFicheroEncontrado()) {
            std::fprintf(stderr, "kstv2: archive %s not mounted: %s\n", ruta, archivo->GetError().c_str());
            MuestraAviso(FormatoAviso("NPCK", "No se pudo montar el archivo %s: %s"), ruta,
                         MotivoAviso(archivo->GetError()).c_str());
        }
        return 1;
    }
    // Mounting order is search order: when two archives hold the same name, the one mounted first
    // answers.
    archivos_.push_back(std::move(archivo));
    return 0;
}

// Looks for a loose file first and then in the archives, so a file on disk hides an entry of the
// same name. The caller owns the stream and gives it back through CloseFichero.
Fichero* GestorFicheros::Open(const char* nombre, int modo) const {
    if (!nombre) return nullptr;
    // The name goes in as an argument, not as the format, so a % in it is printed as it is.
    MuestraAviso("%s", nombre);
    std::string mayusculas = NombreArchivo(nombre);
    if (FicheroDisco* f = OpenDisco((directorio_ + mayusculas).c_str(), modo)) {
        // Only reads are noted, under the name as the caller gave it; a miss is noted too, at the
        // end.
        if (modo == 0) AnotaLectura(LECTURA_FICHERO, nombre, true);
        return f;
    }
    for (const auto& archivo : archivos_) {
        const EntradaPck* e = archivo->Find(mayusculas.c_str());
        if (!e) continue;
        auto* f = new FicheroPck;
        // The stream keeps a bare pointer to the archive, so it must be closed before Clear or a
        // new SetDirectorio destroys it.
        f->Open(archivo.get(), e->offset, e->tamano, modo);
        if (modo == 0) AnotaLectura(LECTURA_FICHERO, nombre, true);
        return f;
    }
    if (modo == 0) AnotaLectura(LECTURA_FICHERO, nombre, false);
    return nullptr;
}

// Searches in the same order as Open, but tells where the bytes lie instead of opening them. An
// entry of 100 bytes at offset 4096 gives the archive's own path, 4096 and 100.
bool GestorFicheros::Localiza(const char* nombre, std::string& rutaReal, uint64_t& inicio, uint64_t& tamano) const {
    if (!nombre) return false;
    const std::string mayusculas = NombreArchivo(nombre);
    const AtributosDisco a = PlataformaGetAtributos(directorio_ + mayusculas);
    // A folder with this name does not end the search; the archives are still tried.
    if (a.existe && !a.directorio) {
        rutaReal = PlataformaRutaReal(directorio_ + mayusculas);
        inicio = 0;
        // Means "to the end of the file": the size of a loose file is not measured here.
        tamano = UINT64_MAX;
        AnotaLectura(LECTURA_FICHERO, nombre, true);
        return true;
    }
    for (const auto& archivo : archivos_) {
        const EntradaPck* e = archivo->Find(mayusculas.c_str());
        // A negative value would become a huge one when converted to unsigned below.
        if (!e || e->offset < 0 || e->tamano < 0) continue;
        rutaReal = PlataformaRutaReal(archivo->GetRuta());
        inicio = uint64_t(e->offset);
        tamano = uint64_t(e->tamano);
        AnotaLectura(LECTURA_FICHERO, nombre, true);
        return true;
    }
    AnotaLectura(LECTURA_FICHERO, nombre, false);
    return false;
}

// Takes the path as given: no data directory in front and no archives. The caller owns the result.
FicheroDisco* GestorFicheros::OpenDisco(const char* ruta, int modo) {
    auto* f = new FicheroDisco;
    if (f->Open(ruta, modo) == 0) return f;
    delete f;
    return nullptr;
}

bool GestorFicheros::OpenDisco(const char* nombre) const { return PlataformaExiste(GetRutaCompleta(nombre)); }

// Goes through Open, so it also shows the name and notes a reading. A missing file gives -1, an
// empty one 0.
int32_t GestorFicheros::GetTamano(const char* nombre) const {
    Fichero* f = Open(nombre, 0);
    if (!f) return -1;
    int32_t t = f->GetTamano();
    CloseFichero(f);
    return t;
}

int GestorFicheros::LeeFicheroEntero(const char* nombre, std::vector<uint8_t>& datos) const {
    datos.clear();
    Fichero* f = Open(nombre, 0);
    if (!f) return 1;
    int32_t tamano = f->GetTamano();
    datos.resize(size_t(tamano > 0 ? tamano : 0));
    int32_t leidos = tamano > 0 ? f->Read(datos.data(), tamano) : 0;
    CloseFichero(f);
    // Shrunk to what was really read. A short read still returns 0, so callers that need the whole
    // file must check the size of the data.
    datos.resize(size_t(leidos));
    return 0;
}

void GestorFicheros::GetRutaCompleta(const char* nombre, char* buffer, int32_t tamano) const {
    if (!buffer || tamano <= 0) return;
    // A path that does not fit is cut, but the buffer is still terminated.
    std::snprintf(buffer, size_t(tamano), "%s%s", directorio_.c_str(), nombre ? nombre : "");
}

uint32_t GestorFicheros::GetAtributos(const char* nombre) const {
    AtributosDisco a = PlataformaGetAtributos(GetRutaCompleta(nombre));
    if (!a.existe) return ATRIBUTOS_NO_EXISTE;
    // The flags combine, so a read-only folder carries both; the normal value is returned only
    // when neither applies.
    uint32_t r = (a.directorio ? ATRIBUTO_DIRECTORIO : 0) | (a.soloLectura ? ATRIBUTO_SOLO_LECTURA : 0);
    return r ? r : ATRIBUTO_NORMAL;
}

void GestorFicheros::SetAtributos(const char* nombre) const { PlataformaQuitaSoloLectura(GetRutaCompleta(nombre)); }

// Takes a full program path, unlike GetTamano, and never looks in the archives; GrabaFicheroRuta
// relies on that to measure its temporary file.
int32_t GetTamanoFicheroDisco(const char* ruta) {
    FicheroDisco* f = GestorFicheros::OpenDisco(ruta, 0);
    if (!f) return -1;
    int32_t t = f->GetTamano();
    CloseFichero(f);
    return t;
}
