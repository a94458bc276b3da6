// The fence area's load and name.
#include "Juego/Volumenes/AreaValla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "utils/TablaCadenas.h"

// Builds the fence's volume and keeps the entities that touch it. Load resets the area, then
// creates the volume and stores it only once Init accepts the fence; a refused one is destroyed.
// The contact methods share one list, where an entry whose target is gone stays but is passed
// over.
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

bool AreaValla::GetLinea(LineaValla& l) const {
    const auto* v = dynamic_cast<const Valla*>(volumen);
    return v && v->GetDatosValla(l);
}

bool AreaValla::TieneBicho(const Bicho* b) const {
    for (const auto& r : contactos)
        if (r->objetivo && static_cast<const Referenciable*>(r->objetivo) == b) return true;
    return false;
}

void AreaValla::AddBicho(Bicho* b) {
    if (!b || cerrada || TieneBicho(b)) return;
    auto r = std::make_unique<RefSegura>();
    // Each reference has its own allocation, so its address holds while the vector grows.
    RefSegura::Set(r.get(), b);
    contactos.push_back(std::move(r));
}

std::vector<Bicho*> AreaValla::GetBichos() const {
    std::vector<Bicho*> r;
    for (const auto& c : contactos)
        if (c->objetivo) r.push_back(static_cast<Bicho*>(static_cast<Referenciable*>(c->objetivo)));
    return r;
}

// Swapping with an empty vector also gives back the storage, which clear() would keep.
void AreaValla::LiberaContactos() { std::vector<std::unique_ptr<RefSegura>>().swap(contactos); }
