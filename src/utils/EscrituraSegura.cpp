// Rewriting a data file in one step.
#include "utils/EscrituraSegura.h"

#include "Plataforma/FicherosDisco.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"

#include <cstdint>
#include <string>

int GrabaFicheroDatos(const char* nombre, const void* datos, size_t tamano) {
    if (!g_GestorFicheros || !nombre || tamano > size_t(INT32_MAX)) return 1;
    std::string destino = g_GestorFicheros->GetRutaCompleta(nombre);
    std::string temporal = destino + ".TMP";
    FicheroDisco* f = GestorFicheros::OpenDisco(temporal.c_str(), 1);
    if (!f) return 1;
    bool ok = f->Write(datos, int32_t(tamano)) == int32_t(tamano);
    CloseFichero(f);
    // A short file (a full disk found when the buffers were flushed) must not replace the old one.
    ok = ok && GetTamanoFicheroDisco(temporal.c_str()) == int32_t(tamano);
    std::string temporalReal = PlataformaRutaReal(temporal);
    if (ok) ok = PlataformaRenombra(temporalReal, PlataformaRutaReal(destino));
    if (!ok) PlataformaBorraFichero(temporalReal);
    return ok ? 0 : 1;
}
