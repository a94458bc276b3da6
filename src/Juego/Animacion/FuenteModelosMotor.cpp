// The engine's model files behind the representations' model interface.
#include "Juego/Animacion/FuenteModelosMotor.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GestorMateriales.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Serves model files by name to the code that queries models and to the code that plays them. A
// request goes through GetBiblioteca to choose the library, then Sincroniza to drop wrappers made
// from another one, then a map lookup, and CargaDatosModelo runs when the name is new. The map
// holds thin Modelo wrappers whose data belongs to the library, so wrappers must go before the
// library does. Each controller adds its own GEAnimacion3d over that shared data. Callers that
// cache models compare GetSello to learn when their pointers have gone stale.
constexpr char kCarpeta[] = "DATA\\ANIMS\\ABI\\";
constexpr size_t kMaxRuta = 259;

bool NombreModeloSeguro(const char* f) {
    // Separators and the drive colon are refused because the name is appended to a fixed folder.
    if (!f || !*f || std::strpbrk(f, "\\/:")) return false;
    // The folder is 15 characters without its terminator, so a name may have up to 244.
    if (std::strlen(f) + sizeof kCarpeta - 1 > kMaxRuta) return false;
    // Two dots in a row are refused anywhere in the name, so "a..b" fails as well.
    return !std::strstr(f, "..");
}

} // namespace

GEDatosAnimacion3d* CargaDatosModelo(GEBibliotecaModelos* b, const char* fichero, bool entorno) {
    if (!NombreModeloSeguro(fichero)) return nullptr;
    GEDatosAnimacion3d* d = b ? b->GetDatos(fichero, entorno ? 1 : 0) : nullptr;
    // The library may hand back an entry whose file did not load, so a pointer alone does not
    // prove success.
    return d && d->IsCargado() ? d : nullptr;
}

// One model file's shared data.
class FuenteModelosMotor::Modelo : public ModeloAnimacion {
public:
    explicit Modelo(GEDatosAnimacion3d* d) : datos(d) {}

    // Fetched again on each query instead of being cached; null when the data has no mesh, which
    // callers turn into -1.
    const GEDatosEsqueleto* Geometria() const {
        GEObjetoMalla* m = datos->GetMalla();
        return m ? m->GetGeometria() : nullptr;
    }
    int32_t FindHueso(const char* nombre) const override {
        const GEDatosEsqueleto* g = Geometria();
        if (!g || !nombre) return -1;
        // Bounded by both the declared count and the table's real size, since the two may differ.
        // With repeated names the first bone wins.
        for (uint32_t i = 0; i < g->numHuesos && i < g->huesos.size(); i++)
            if (IgualTextoSinCaso(g->huesos[i].nombre, nombre)) return int32_t(i);
        return -1;
    }
    int32_t GetNumHuesos() const override {
        const GEDatosEsqueleto* g = Geometria();
        // The smaller of the two counts, matching the range FindHueso searches: 20 declared bones
        // with 18 entries give 18. No geometry gives -1, not 0.
        return g ? int32_t(g->numHuesos < g->huesos.size() ? g->numHuesos : g->huesos.size()) : -1;
    }
    // Searches the geometry's objects, not its bones, so the result is a row of objetos and must
    // not be mixed with a FindHueso index.
    int32_t FindHuesoNombre(const char* nombre) const override {
        const GEDatosEsqueleto* g = Geometria();
        if (!g || !nombre) return -1;
        for (uint32_t i = 0; i < g->numObjetos && i < g->objetos.size(); i++)
            if (IgualTextoSinCaso(g->objetos[i].nombre, nombre)) return int32_t(i);
        return -1;
    }
    int32_t FindMaterial(const char* nombre) const override {
        GEObjetoMalla* m = datos->GetMalla();
        if (!m || !m->materiales || !nombre) return -1;
        // The result is the position in the model's own material map, not the manager's number.
        // With a map of {7, 3}, the name of material 3 gives 1.
        for (size_t i = 0; i < m->mapaMateriales.size(); i++) {
            const GEInfoMaterial* info = m->materiales->GetMaterial(m->mapaMateriales[i]);
            if (info && IgualTextoSinCaso(info->nombre, nombre)) return int32_t(i);
        }
        return -1;
    }
    int32_t GetNumMateriales() const override {
        GEObjetoMalla* m = datos->GetMalla();
        return m ? int32_t(m->mapaMateriales.size()) : 0;
    }
    int32_t FindAnimacion(const char* nombre) const override {
        if (!nombre) return -1;
        const GETablaAnimaciones* t = datos->GetAnimaciones();
        for (uint32_t i = 0; i < t->GetNumero(); i++)
            if (IgualTextoSinCaso(t->GetEntrada(i)->nombre, nombre)) return int32_t(i);
        return -1;
    }
    int32_t GetNumAnimaciones() const override { return int32_t(datos->GetAnimaciones()->GetNumero()); }
    int32_t GetNumFrames(int32_t animacion) const override {
        // The sign is tested before the cast because -1 would become 4294967295 as an unsigned
        // index.
        const EntradaAnimacion* e = animacion >= 0 ? datos->GetAnimaciones()->GetEntrada(uint32_t(animacion)) : nullptr;
        return e ? int32_t(e->numFrames) : -1;
    }
    const char* GetNombreAnimacion(int32_t animacion) const override {
        const EntradaAnimacion* e = animacion >= 0 ? datos->GetAnimaciones()->GetEntrada(uint32_t(animacion)) : nullptr;
        return e ? e->nombre : nullptr;
    }
    // Changes the shared animation table, so each controller playing this model is affected, not
    // one instance.
    void SetCiclica(int32_t animacion, bool ciclica) override {
        if (animacion >= 0) datos->GetAnimaciones()->SetBucle(uint32_t(animacion), ciclica);
    }
    void SetSiguiente(int32_t animacion, int32_t siguiente) override {
        // Like SetCiclica, this writes to the shared entry; a negative index or one without an
        // entry is ignored.
        EntradaAnimacion* e = animacion >= 0 ? datos->GetAnimaciones()->GetEntrada(uint32_t(animacion)) : nullptr;
        if (e) e->siguiente = siguiente;
    }

    GEDatosAnimacion3d* datos; // the library's
};

namespace {

// One instance's playing state and look over a model's data.
class ControladorMotor : public ControladorModelo {
public:
    explicit ControladorMotor(GEDatosAnimacion3d* datos) { anim.Init(datos); }

    void SetGeometria(int32_t g) override { anim.params.filaObjeto = g; }
    void SetGeometriaSombra(int32_t g) override { anim.params.filaSombra = g; }
    void SetAlias(int32_t a) override { alias = a; }
    void SetFactorCorpulencia(float f) override { anim.params.escala = f; }
    void SetMascaraVisible(uint32_t w0, uint32_t w1) override {
        anim.params.mascara[0] = w0;
        anim.params.mascara[1] = w1;
    }
    void SetDireccionSombra(uint32_t angulo, float elongacion) override {
        anim.params.direccionSombra = angulo;
        anim.params.longitudSombra = elongacion;
    }
    void SetColorSombra(uint8_t r, uint8_t g, uint8_t b) override {
        anim.params.colorSombra[0] = r;
        anim.params.colorSombra[1] = g;
        anim.params.colorSombra[2] = b;
    }
    void SetParFloat(float a, float b) override {
        anim.params.alturaSombra = a;
        anim.params.elevacionSombra = b;
    }
    void SetCaja(bool activa, const float esquinas[12]) override {
        anim.params.conCuadro = activa ? 1 : 0;
        // The corners are replaced only when the box is on and corners are given; otherwise the
        // earlier ones stay.
        if (activa && esquinas) std::memcpy(anim.params.cuadro, esquinas, sizeof anim.params.cuadro);
    }
    void SetCorte(const float (*planos)[4], uint32_t n) override {
        // At most four planes are kept: six given means the first four are copied, and a null list
        // counts as zero.
        anim.params.numPlanosCorte = planos ? std::min(n, 4u) : 0u;
        for (uint32_t k = 0; k < anim.params.numPlanosCorte; k++)
            std::memcpy(anim.params.planosCorte[k], planos[k], sizeof anim.params.planosCorte[k]);
    }
    void SetResalte(bool, int32_t, int32_t, int32_t, int32_t) override {}
    void SetRemapMateriales(const int32_t* tabla, int32_t n) override {
        // The table is copied because params keeps a bare pointer to it after the call. A null
        // table or a count of zero or less makes an empty range, which removes the remap.
        remap.assign(tabla, tabla + (tabla && n > 0 ? n : 0));
        // Must be set again after each assign, which may move the vector's storage.
        anim.params.remapMateriales = remap.empty() ? nullptr : remap.data();
    }
    int32_t GetAnimacion() const override {
        const GECanalAnimacion3d& c = anim.canal1;
        // The channel holds a pointer to its entry, so the index is recovered from the table; -1
        // while nothing is set.
        return c.entrada && c.tabla ? int32_t(c.tabla->IndiceDe(c.entrada)) : -1;
    }
    float GetTiempo() const override { return anim.canal1.frame; }
    bool IsCiclica() const override {
        return anim.canal1.entrada && (anim.canal1.entrada->flags & EntradaAnimacion::FLAG_BUCLE);
    }
    void SetAnimacion(int32_t animacion, float tiempo, bool) override {
        // Keeps the current direction of play: a channel running backwards stays backwards in the
        // new animation. Negative indices are ignored here, while Play passes them on.
        if (animacion >= 0) anim.SetAnimacion(animacion, tiempo, !anim.canal1.IsAtras());
    }
    int Play(int32_t animacion, float inicio, bool adelante) override {
        return anim.SetAnimacion(animacion, inicio, adelante);
    }
    int PlayTransicion(int32_t animacion, uint32_t ticks, bool sincronizada, float inicio, bool adelante) override {
        return anim.SetTransicion(animacion, ticks, sincronizada ? 2 : 0, inicio, adelante);
    }
    int PlayMezcla(int32_t a, int32_t b, float peso, float inicio, bool adelante) override {
        return anim.SetMezcla(a, b, peso, inicio, adelante);
    }
    void SetPesoMezcla(float peso) override {
        anim.pesoMezcla = peso;
        // The weight is remembered in every mode, but the live parameter changes only during a
        // blend, so other modes keep their own value.
        if (anim.modo & GEAnimacion3d::MODO_MEZCLA) anim.params.peso = peso;
    }
    void AvanzaDelta(float d) override { anim.AvanzaDelta(d); }
    void PasoMezcla() override { anim.PasoMezcla(); }
    void SetTiempo(float t) override { anim.Avanza(t); }
    void SetFraccion(float f) override { anim.SetFase(f); }
    bool IsAtras() const override { return anim.canal1.IsAtras(); }
    int32_t GetNumFramesActual() const override {
        return anim.canal1.entrada ? int32_t(anim.canal1.entrada->numFrames) : 0;
    }
    // Writes just the bones whose mask bit is set and leaves the other rows of pos as they were.
    // The mask has two words, so n must not exceed 64. A false result means pos was not touched.
    bool CalculaHuesos(int32_t animacion, float tiempo, bool bucle, const uint32_t mascara[2], float (*pos)[3],
                       int32_t n) override {
        // One bone buffer serves every query.
        static GEBufferNodos huesos;
        if (animacion < 0 ||
            !anim.CalculaPoseFrame(uint32_t(animacion), tiempo, bucle ? 1u : 0u, mascara, huesos, nullptr, 0))
            return false;
        for (int32_t i = 0; i < n && size_t(i) < huesos.nodos.size(); i++)
            if ((mascara[i >> 5] >> (i & 31)) & 1u)
                std::memcpy(pos[i], huesos.nodos[size_t(i)].posicion, sizeof pos[i]);
        return true;
    }

    GEAnimacion3d* GetPose() override { return &anim; }

    GEAnimacion3d anim;
    int32_t alias = 0;
    // Storage behind params.remapMateriales, so it must live as long as anim uses it.
    std::vector<int32_t> remap;
};

// Shared by every source, so a source made where another was never repeats its word.
uint32_t g_sellos = 0;

} // namespace

FuenteModelosMotor::FuenteModelosMotor() : sello(++g_sellos) {}
FuenteModelosMotor::~FuenteModelosMotor() { Libera(); }

void FuenteModelosMotor::Libera() {
    // The wrappers point into the library, so they go before propia is destroyed.
    modelos.clear();
    propia.reset();
    // Forgetting the library makes the next Sincroniza that finds one start afresh, which takes
    // one more word after the one given here.
    biblioteca = nullptr;
    generacion = 0;
    sello = ++g_sellos;
}

void FuenteModelosMotor::Sincroniza(GEBibliotecaModelos* b) {
    // The pointer alone is not enough: the same library object may have been reloaded, which its
    // generation shows. The null test comes first because b is read next.
    if (b == biblioteca && (!b || b->GetGeneracion() == generacion)) return;
    modelos.clear();
    biblioteca = b;
    generacion = b ? b->GetGeneracion() : 0;
    sello = ++g_sellos;
}

uint32_t FuenteModelosMotor::GetSello() {
    // Synchronising first lets a caller notice a changed library even when no model has been
    // requested since.
    Sincroniza(GetBiblioteca());
    return sello;
}

GEBibliotecaModelos* FuenteModelosMotor::GetBiblioteca() {
    // While a world exists its library is used even if propia was created earlier; the change of
    // pointer then makes Sincroniza drop the models.
    if (g_Mundo) return g_Mundo->GetBibliotecaModelos();
    if (!propia) propia = std::make_unique<GEBibliotecaModelos>();
    // A failed Init is tried again on the next call, since the library is still not started.
    if (!propia->IsIniciada() && propia->Init("DATA\\ANIMS\\GRL\\", kCarpeta) != 0) return nullptr;
    return propia.get();
}

ModeloAnimacion* FuenteModelosMotor::GetDatos(const char* fichero, bool entorno) {
    GEBibliotecaModelos* b = GetBiblioteca();
    // Must come before the lookup, or find could return a wrapper over data of a library no longer
    // in use.
    Sincroniza(b);
    const std::string clave = NombreArchivo(fichero);
    // The key leaves out entorno, so that flag counts only on the first load of a name; later
    // requests share the result whatever they pass.
    auto it = modelos.find(clave);
    if (it == modelos.end()) {
        GEDatosAnimacion3d* datos = CargaDatosModelo(b, clave.c_str(), entorno);
        // Named once: the failure is kept with the others and not read again.
        if (!datos && b && !clave.empty())
            std::fprintf(stderr, "kstv2: model %s could not be loaded (%s%s); what wears it is not drawn\n",
                         clave.c_str(), kCarpeta, clave.c_str());
        // With no library a null is stored too, and it goes once Sincroniza sees a library appear.
        it = modelos.emplace(clave, datos ? std::make_unique<Modelo>(datos) : nullptr).first;
    }
    return it->second.get();
}

ControladorModelo* FuenteModelosMotor::CreaControlador(const char* fichero) {
    // The cast holds because GetDatos returns nothing but Modelo objects from the map.
    auto* modelo = static_cast<Modelo*>(GetDatos(fichero, false));
    // The caller owns the new controller. Two calls with one name give two independent playing
    // states over the same data.
    return modelo ? new ControladorMotor(modelo->datos) : nullptr;
}
