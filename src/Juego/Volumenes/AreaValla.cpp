// The fence area's load and name.
#include "Juego/Volumenes/AreaValla.h"

#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "utils/TablaCadenas.h"

int AreaValla::Load(int32_t identificador, Bicho* valla) {
    flags |= kFlagValla;
    if (Reset(identificador)) return 1;
    auto* v = static_cast<Valla*>(RegistroVolumenes::Create("Valla"));
    if (!v) return propio && volumen ? 0 : 1;
    const int r = v->Init(valla);
    if (r == 0) {
        volumen = v;
    } else {
        RegistroVolumenes::Destruye(v);
        volumen = nullptr;
    }
    return propio && volumen ? 0 : 1;
}

const char* AreaValla::GetNombre() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto("VALL"))) : nullptr;
}
