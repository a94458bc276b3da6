// Rewriting a data file in one step.
#include "utils/EscrituraSegura.h"

#include "Plataforma/FicherosDisco.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/TablaCadenas.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Set by the first AvisaSinGrabar and cleared only by OlvidaAvisoSinGrabar.
bool g_avisadoSinGrabar = false;

} // namespace

void BorraTemporalAbandonado(const char* ruta) {
    if (ruta && *ruta) PlataformaBorraFichero(PlataformaRutaReal(std::string(ruta) + ".TMP"));
}

int GrabaFicheroRuta(const char* ruta, const void* datos, size_t tamano, std::string* motivo) {
    // Builds the reason from the step and, when the error is not 0, the system's text for it. It
    // returns 1 so that each failing step can report and leave in one statement.
    auto Falla = [motivo](const char* paso, int error) {
        if (motivo) *motivo = std::string(paso) + (error ? std::string(": ") + std::strerror(error) : std::string());
        return 1;
    };
    // Write and GetTamanoFicheroDisco count in int32_t, so a larger size could be neither passed
    // on nor compared afterwards.
    if (!ruta || tamano > size_t(INT32_MAX)) return Falla("the file is too large", 0);
    const std::string destino = ruta;
    const std::string temporal = destino + ".TMP";
    const std::string temporalReal = PlataformaRutaReal(temporal);
    BorraTemporalAbandonado(ruta);
    // Cleared before each step that may fail, so the reason given is not an error left over from
    // an earlier call.
    errno = 0;
    // OpenDisco turns the program path into the real one itself; the delete and rename calls below
    // need the path already converted, hence the two forms of the temporary name.
    FicheroDisco* f = GestorFicheros::OpenDisco(temporal.c_str(), 1);
    if (!f) return Falla("the file cannot be created", errno);
    errno = 0;
    // Write answers 0 unless it took every byte, so a partial write fails here, while an empty
    // file passes as 0 == 0.
    bool ok = f->Write(datos, int32_t(tamano)) == int32_t(tamano);
    // Buffered bytes only fail when they reach the system: flush before closing.
    std::FILE* h = f->GetHandle();
    if (ok && h) ok = std::fflush(h) == 0 && !std::ferror(h);
    // Read before CloseFichero, whose own system calls may change errno. EIO stands in when the
    // failure left no code.
    const int error = ok ? 0 : (errno ? errno : EIO);
    CloseFichero(f);
    if (!ok) {
        PlataformaBorraFichero(temporalReal);
        return Falla("the file cannot be written", error);
    }
    // A short file must not replace the old one.
    if (GetTamanoFicheroDisco(temporal.c_str()) != int32_t(tamano)) {
        PlataformaBorraFichero(temporalReal);
        return Falla("the file was written short", 0);
    }
    errno = 0;
    // The first step that touches the destination: every earlier return leaves the old file as it
    // was.
    if (!PlataformaRenombra(temporalReal, PlataformaRutaReal(destino))) {
        const int e = errno ? errno : EIO;
        PlataformaBorraFichero(temporalReal);
        return Falla("the file cannot replace the old one", e);
    }
    return 0;
}

int GrabaFicheroDatos(const char* nombre, const void* datos, size_t tamano) {
    if (!g_GestorFicheros || !nombre) return 1;
    return GrabaFicheroRuta(g_GestorFicheros->GetRutaCompleta(nombre).c_str(), datos, tamano);
}

std::string ConservaFicheroIlegible(const char* nombre) {
    if (!g_GestorFicheros || !nombre) return std::string();
    const std::string origen = PlataformaRutaReal(g_GestorFicheros->GetRutaCompleta(nombre));
    // Tries "X.bad", then "X.bad2" up to "X.bad999", skipping names already taken so that earlier
    // copies survive. When none is free, or the rename fails, control reaches the message after
    // the loop.
    for (int n = 1; n <= 999; n++) {
        std::string copia = std::string(nombre) + ".bad";
        if (n > 1) copia += std::to_string(n);
        // This overload opens nothing: it only asks whether the name exists below the data
        // directory.
        if (g_GestorFicheros->OpenDisco(copia.c_str())) continue;
        // A folder that takes no new name takes none of the others either.
        if (!PlataformaRenombraSinPisar(origen, PlataformaRutaReal(g_GestorFicheros->GetRutaCompleta(copia.c_str()))))
            break;
        std::fprintf(stderr, "kstv2: %s could not be read; it is kept as %s\n", nombre, copia.c_str());
        MuestraAviso(FormatoAviso("NILE", "No se pudo leer %s; se guarda como %s"), nombre, copia.c_str());
        return copia;
    }
    std::fprintf(stderr, "kstv2: %s could not be read, nor kept aside\n", nombre);
    MuestraAviso(FormatoAviso("NILA", "No se pudo leer %s ni apartarlo"), nombre);
    return std::string();
}

void AvisaSinGrabar(const char* nombre) {
    if (g_avisadoSinGrabar) return;
    // Set before the message goes out, so only the first file that fails is named.
    g_avisadoSinGrabar = true;
    const char* n = nombre ? nombre : "OUTPUT";
    std::fprintf(stderr, "kstv2: cannot write %s: options and profiles will not be kept\n", n);
    MuestraAviso(FormatoAviso("NESC", "No se puede escribir %s: no se guardar\xE1n las opciones ni los perfiles"), n);
}

bool IsAvisadoSinGrabar() { return g_avisadoSinGrabar; }

void OlvidaAvisoSinGrabar() { g_avisadoSinGrabar = false; }
