// Fuzz target: a script variable table with one variable of every type loads from any bytes or
// fails cleanly (presence words, value and list types, element counts); one that loads binds its
// references and writes itself back.
#include "Juego/Scripts/Variables.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

const char* const kDeclaracion = "( TDS_ETIQUETA e TDS_CADENA c TDS_NUMERO n TDS_ANGULO a TDS_POSXYZESC p "
                                 "TDS_POSPREDEF pp TDS_ESTADOLOGICO el TDS_BOOL b TDS_BICHO bi TDS_MIEMBRO m "
                                 "TDS_FLAGSREACT f TDS_POSPREDEF{} lpp TDS_BICHO{} lbi TDS_MIEMBRO{} lm "
                                 "TDS_BOOL{} lb TDS_NUMERO{} ln TDS_CADENA{} lc TDS_POSXYZESC{} lp "
                                 "TDS_ESTADOLOGICO{} lel TDS_FLAGSREACT{} lf TDS_MULTITIPO{} lx )";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Variables v;
    v.Init(nullptr);
    if (v.DeclaraTexto(kDeclaracion) != 0) __builtin_trap();
    if (v.Serializa(0, &r) != 0) return 0;
    (void)v.Valida();
    StreamGrabacionEscritura w(256, 256);
    if (v.Serializa(1, &w) != 0) __builtin_trap();
    return 0;
}
