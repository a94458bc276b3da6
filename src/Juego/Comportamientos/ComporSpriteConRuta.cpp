// The moving sprite.
#include "Juego/Comportamientos/ComporSpriteConRuta.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

float DistanciaSprite(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Used on load to refuse infinities and NaN in the saved vectors, which would otherwise spread
// into the entity's position.
bool FinitosSprite(const float* v, int n) {
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Applies to a rider the displacement the sprite has just made, with the same flag changes Update
// makes on the sprite itself. The rider keeps its offset from the sprite.
void DesplazaJinete(Bicho* b, const float d[3]) {
    for (int k = 0; k < 3; k++) b->pos[k] += d[k];
    b->teleportPendiente = 0;
    b->flagsEstado |= ComporSpriteConRuta::kFlagMovido;
}

} // namespace

ComporSpriteConRuta::ComporSpriteConRuta() = default;

ComporSpriteConRuta::~ComporSpriteConRuta() { DestroyBase(); }

// Puts the fields back to their defaults, with conRuta at 1, for Init, Libera and a load to start
// from.
void ComporSpriteConRuta::Limpia() {
    moviendo = 0;
    conRuta = 1;
    ocultaBichos = 0;
    evento = 0;
    std::memset(zona, 0, sizeof zona);
    transportados.clear();
    velocidad = altura = 0.0f;
    for (int k = 0; k < 3; k++) inicio[k] = fin[k] = paso[k] = 0.0f;
    vertices.clear();
    std::memset(animacion, 0, sizeof animacion);
    grafico.reset();
}

void ComporSpriteConRuta::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporSpriteConRuta::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    // Without parameters the call still succeeds. The defaults stand: no event and a zero step.
    if (!parametros) return 0;
    conRuta = parametros->GetBoolTag("CON_RUTA", true) ? 1 : 0;
    ocultaBichos = parametros->GetBoolTag("PETA_BICHOS_ENCIMA_AL_MOVERSE", false) ? 1 : 0;
    char id[8] = {};
    // The buffer is zeroed and the limit of 5 leaves four letters and a terminator.
    parametros->GetCadenaTag("FLI_EVENTO", id, 5, "");
    evento = IdCuatroLetras(id);
    // Without a route the points, the speed and the zone keep the zeros from Limpia, so the step
    // below comes out as zero and Arranca finds no zone to search for riders.
    if (conRuta) {
        parametros->GetVector3Tag("POSINI", inicio[0], inicio[1], inicio[2], 0, 0, 0);
        parametros->GetVector3Tag("POSEND", fin[0], fin[1], fin[2], 0, 0, 0);
        velocidad = parametros->GetFloatTag("VELOCIDAD", 0.0f);
        parametros->GetCadenaTag("ZONA_MOVIBLE", zona, kLargoNombre, "");
    }
    altura = parametros->GetFloatTag("ALTURA", 0.0f);
    parametros->GetCadenaTag("ANI", animacion, kLargoNombre, "");
    if (const NodoMsb* v = parametros->FindTag("VERTICES")) {
        if (v->GetNumElementos() > kMaxVertices) {
            Libera();
            return 1;
        }
        for (int32_t i = 0; i < v->GetNumElementos(); i++) {
            const NodoMsb* e = v->GetElemento(i);
            // A malformed element still takes its place as the corner 0, 0, so the list keeps one
            // x, y pair per element.
            const bool par = e && e->GetNumElementos() == 2;
            vertices.push_back(par ? e->GetElemento(0)->GetFloat() : 0.0f);
            vertices.push_back(par ? e->GetElemento(1)->GetFloat() : 0.0f);
        }
    }
    // The step: the route's direction at the given speed; none on a route of no length.
    float d[3] = {fin[0] - inicio[0], fin[1] - inicio[1], fin[2] - inicio[2]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Advance for one Update call. From (0, 0, 0) to (30, 40, 0) at speed 5, largo is 50 and the
    // step is (3, 4, 0). The test on largo prevents a division by zero.
    for (int k = 0; k < 3; k++) paso[k] = largo > 0.0f && std::isfinite(largo) ? d[k] / largo * velocidad : 0.0f;
    return 0;
}

void ComporSpriteConRuta::PostInit() {
    if (!activo || !bicho) return;
    bicho->tipo = TPB_SPRITE_CON_RUTA;
    bicho->datosTipo = nullptr;
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(evento, bicho);
}

void ComporSpriteConRuta::Mensaje(int32_t e, intptr_t parametro) {
    if ((e == MSG_EVENTO_MISION && evento && parametro == intptr_t(evento)) || e == MSG_ENCENDER) Arranca();
}

// A new start during a move goes back to the start point and gathers the riders afresh. The zone
// is looked up in the sector of the entity's floor polygon. With no zone name, sector or match, z
// is -1 and the sprite starts without riders.
void ComporSpriteConRuta::Arranca() {
    if (!activo || !bicho) return;
    float desde[3];
    std::memcpy(desde, conRuta ? inicio : bicho->pos, sizeof desde);
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, kListasMovil);
    grafico.reset(new (std::nothrow) RepresentacionObjeto());
    // A graphic that can't be set up is dropped and the start goes on. Later uses of it test for
    // null.
    if (grafico &&
        grafico->InitPoligono(bicho->escenario, vertices.data(), int32_t(vertices.size() / 2), altura, animacion, 1))
        grafico.reset();
    std::memcpy(bicho->pos, desde, sizeof desde);
    bicho->flagsEstado |= kFlagMovido;
    if (grafico) Bicho::ColocaRepresentacion(grafico.get(), bicho->pos, bicho->angulo, bicho->escenario);
    transportados.clear();
    Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    const int32_t z = zona[0] && sector ? sector->FindZona(zona) : -1;
    if (z >= 0 && g_Mundo) {
        const auto& lista = g_Mundo->bichos.miembros;
        for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
            // Creatures without a motor or a floor polygon are passed over, as is the sprite
            // itself.
            if (!b || b == bicho || !b->motor || !b->poligono || !b->poligono->IsEnZona(z)) continue;
            // Hidden creatures don't enter the list, so Update won't move them.
            if (ocultaBichos)
                b->SetVisible(false);
            else
                transportados.push_back(b);
        }
    }
    // Without a route Update just places the graphic.
    moviendo = conRuta;
}

void ComporSpriteConRuta::Update() {
    if (!bicho) return;
    if (moviendo) {
        const float d0 = DistanciaSprite(bicho->pos, fin);
        float destino[3] = {bicho->pos[0] + paso[0], bicho->pos[1] + paso[1], bicho->pos[2] + paso[2]};
        // When the next step would end farther from the end point than the sprite is now, it is
        // put exactly on the end point and stops. With 2 left and a step of 5 it would end 3
        // beyond, and 3 is more than 2.
        if (DistanciaSprite(destino, fin) > d0) {
            std::memcpy(destino, fin, sizeof destino);
            moviendo = 0;
        }
        // Taken before the position is overwritten and after the destination is corrected, so a
        // shortened last step moves the riders by the same amount as the sprite.
        const float d[3] = {destino[0] - bicho->pos[0], destino[1] - bicho->pos[1], destino[2] - bicho->pos[2]};
        std::memcpy(bicho->pos, destino, sizeof destino);
        bicho->teleportPendiente = 0;
        bicho->flagsEstado |= kFlagMovido;
        for (Bicho* b : transportados)
            if (b) DesplazaJinete(b, d);
    }
    if (grafico) Bicho::ColocaRepresentacion(grafico.get(), bicho->pos, bicho->angulo, bicho->escenario);
}

// Saving and loading run through the same sequence of calls, so their order is the format. After
// the block is opened, a failure goes through falla, which releases the whole state instead of
// leaving it half loaded.
int ComporSpriteConRuta::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    const auto falla = [this] {
        Libera();
        return 1;
    };
    // The fourth byte is filler. Loaded flags are reduced to 0 or 1, so a stored 7 becomes 1.
    uint8_t bytes[4] = {moviendo, conRuta, ocultaBichos, 0};
    s->Serializa(grabar, bytes, 4);
    moviendo = bytes[0] ? 1 : 0;
    conRuta = bytes[1] ? 1 : 0;
    ocultaBichos = bytes[2] ? 1 : 0;
    s->SerializaInt32(grabar, evento);
    s->Serializa(grabar, zona, kLargoNombre);
    // A loaded name could fill all 32 bytes, so the terminator is forced.
    zona[kLargoNombre - 1] = 0;
    int32_t n = int32_t(transportados.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return falla();
    // Each reference takes at least 4 bytes.
    if (!grabar && (n < 0 || int64_t(n) * 4 > s->GetRestante())) {
        s->MarcaError("carried creature count out of range");
        return falla();
    }
    // The list gets its size first because the loop below fills existing slots. Update skips null
    // entries.
    if (!grabar) transportados.assign(size_t(n), nullptr);
    for (Bicho*& b : transportados)
        if (SerializaRefBicho(grabar, b, s)) return falla();
    s->SerializaFloat(grabar, velocidad);
    for (float* v : {inicio, fin, paso})
        for (int k = 0; k < 3; k++) s->SerializaFloat(grabar, v[k]);
    s->SerializaFloat(grabar, altura);
    int32_t numVertices = int32_t(vertices.size() / 2);
    uint32_t hay = vertices.empty() ? 0 : 1;
    s->SerializaInt32(grabar, numVertices);
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return falla();
    if (!grabar) {
        // Checked before the list is allocated: the presence mark must agree with the count, and
        // at most 64 corners, or 128 floats, are accepted.
        if (numVertices < 0 || numVertices > kMaxVertices || (hay != 0) != (numVertices > 0) ||
            !FinitosSprite(inicio, 3) || !FinitosSprite(fin, 3) || !FinitosSprite(paso, 3) ||
            !std::isfinite(velocidad) || !std::isfinite(altura)) {
            s->MarcaError("moving sprite values out of range");
            return falla();
        }
        vertices.assign(size_t(numVertices) * 2, 0.0f);
    }
    for (float& v : vertices) s->SerializaFloat(grabar, v);
    s->Serializa(grabar, animacion, kLargoNombre);
    animacion[kLargoNombre - 1] = 0;
    uint32_t conGrafico = grafico ? 1 : 0;
    s->SerializaUint32(grabar, conGrafico);
    if (s->HayError()) return falla();
    if (!grabar && conGrafico) grafico.reset(new (std::nothrow) RepresentacionObjeto());
    // Here a graphic that can't be created makes the load fail, since its saved data would remain
    // unread.
    if (conGrafico && (!grafico || grafico->Serializa(grabar, s) || s->HayError())) return falla();
    return 0;
}
