// The parachute.
#include "Juego/Comando/Paracaidas.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMovidoParacaidas = 0x4000;

// Copies the word out with memcpy because an offset into a byte buffer need not be aligned for an
// int32_t.
int32_t PalabraParacaidas(const unsigned char* b, int i) {
    int32_t v;
    std::memcpy(&v, b + i, 4);
    return v;
}

void PalabraParacaidas(unsigned char* b, int i, int32_t v) { std::memcpy(b + i, &v, 4); }

// The sprite and its scene object at p in the scenario, heading 0.
void ColocaSprite(RepresentacionObjeto* r, const float (&p)[3], int32_t escenario) {
    r->SetPos(p, escenario);
    r->SetPosAngulo(p, 0);
}

// A sprite of the named animation at p; null when it cannot be built.
std::unique_ptr<RepresentacionObjeto> SpriteParacaidas(const char* animacion, int32_t escenario, float radio,
                                                       float alto, int32_t modo, const float (&p)[3]) {
    std::unique_ptr<RepresentacionObjeto> r(new (std::nothrow) RepresentacionObjeto());
    // InitCilindro returns non-zero on failure, and the unique_ptr then frees the sprite.
    if (!r || r->InitCilindro(escenario, radio, alto, animacion, modo)) return nullptr;
    ColocaSprite(r.get(), p, escenario);
    return r;
}

} // namespace

// Defined here, where RepresentacionObjeto is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete a sprite.
Paracaidas::Paracaidas() = default;
Paracaidas::~Paracaidas() = default;

// On the floor the scale is 1, at 300 above it 0.5, and from about 570 up it stays at 0.05.
float Paracaidas::EscalaSombra(float dz) {
    const float e = 1.0f - dz / kAlturaSombra;
    return e > kEscalaMinima ? e : kEscalaMinima;
}

void Paracaidas::LiberaSprites() {
    dosel.reset();
    sombra.reset();
}

void Paracaidas::Inicia(Bicho* b, float alturaDosel) {
    if (activo) LiberaSprites();
    aterrizado = 0;
    altura = alturaDosel;
    bicho = b;
    activo = 1;
    // Without a character the parachute is marked active but gets no sprites, and Update returns
    // at once.
    if (!b) return;
    Sector* s = g_Mundo ? g_Mundo->GetSector(uint32_t(b->escenario)) : nullptr;
    // The search uses the height of the canopy, not of the feet. With no polygon found, the
    // character's own height serves as the floor.
    sector = s ? s->FindPoligonoZ(b->pos[0], b->pos[1], b->pos[2] + altura) : nullptr;
    const float suelo = sector ? sector->GetAlturaEn(b->pos[0], b->pos[1]) : b->pos[2];
    b->angulo = kAnguloSalto;
    b->teleportPendiente = 0;
    b->flagsEstado |= kMovidoParacaidas;
    const float arriba[3] = {b->pos[0], b->pos[1], b->pos[2] + altura};
    dosel = SpriteParacaidas("PARAC.AN2", b->escenario, 100.0f, 255.0f, 1, arriba);
    const float abajo[3] = {b->pos[0], b->pos[1], suelo};
    sombra = SpriteParacaidas("SOMBRAS.AN2", b->escenario, 80.0f, 0.0f, 3, abajo);
    // Starts at the smallest scale; the first Update with a polygon under the character works out
    // the one for its real height.
    escalaSombra = kEscalaMinima;
    if (sombra) {
        sombra->SetEscala(escalaSombra);
        sombra->SetMarcoEscena(1);
        // The lit form when the light flags of the scenario's group that applies (inside its
        // alternative shadow zones or outside them) have one set.
        const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(b->escenario) : nullptr;
        const bool enZonas = e && b->poligono && b->poligono->IsEnZonasEscenario(e);
        sombra->SetSecuencia(e && e->IsSombraConLuz(enZonas) ? "SOMBRAHL" : "SOMBRA", 0);
    }
}

void Paracaidas::Update() {
    // After Termina the folded canopy sits in dosel too, so this test also keeps it from being
    // lifted back above the character.
    if (aterrizado || !bicho) return;
    sector = bicho->poligono;
    const float* p = bicho->pos;
    if (dosel) {
        const float arriba[3] = {p[0], p[1], p[2] + altura};
        ColocaSprite(dosel.get(), arriba, bicho->escenario);
        dosel->Update();
    }
    if (sector) {
        const float suelo = sector->GetAlturaEn(p[0], p[1]);
        escalaSombra = EscalaSombra(p[2] - suelo);
        if (sombra) {
            const float abajo[3] = {p[0], p[1], suelo};
            ColocaSprite(sombra.get(), abajo, bicho->escenario);
            sombra->SetEscala(escalaSombra);
            sombra->Update();
        }
    }
}

// The folded canopy takes over dosel, and activo is not cleared, so a later Release or Inicia
// still frees it.
void Paracaidas::Termina() {
    LiberaSprites();
    aterrizado = 1;
    if (!bicho) return;
    const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - 1.0f};
    dosel = SpriteParacaidas("PARACSUELO.AN2", bicho->escenario, 50.0f, 0.0f, 1, p);
    if (dosel) dosel->SetMarcoEscena(1);
}

void Paracaidas::Release() {
    if (!activo) return;
    LiberaSprites();
    activo = 0;
}

int Paracaidas::Serializa(int grabar, StreamGrabacion* s) {
    // Saving and loading share this path, so the order of the calls is the order of the saved
    // data.
    if (!s || SerializaRefSector(grabar, sector, s) || SerializaRefBicho(grabar, bicho, s)) return 1;
    // Bytes 0 and 1 hold the two marks, 4 to 15 the three words and 16 to 19 the height; 2 and 3
    // stay zero when saving.
    unsigned char plana[20] = {};
    if (grabar) {
        plana[0] = activo;
        plana[1] = aterrizado;
        for (int i = 0; i < 3; i++) PalabraParacaidas(plana, 4 + 4 * i, palabras[i]);
        std::memcpy(plana + 16, &altura, 4);
    }
    s->Serializa(grabar, plana, sizeof(plana));
    // The stream is tested before the fields are filled, so a failed read does not overwrite them.
    if (s->HayError()) return 1;
    if (!grabar) {
        activo = plana[0];
        aterrizado = plana[1];
        for (int i = 0; i < 3; i++) palabras[i] = PalabraParacaidas(plana, 4 + 4 * i);
        std::memcpy(&altura, plana + 16, 4);
        // Update adds the height to the canopy's position, so a NaN or an infinity would spread
        // there.
        if (!std::isfinite(altura)) {
            s->MarcaError("parachute height is not a number");
            return 1;
        }
        LiberaSprites();
    }
    for (std::unique_ptr<RepresentacionObjeto>* g : {&dosel, &sombra}) {
        uint32_t hay = *g ? 1 : 0;
        s->SerializaUint32(grabar, hay);
        if (s->HayError()) return 1;
        if (!hay) continue;
        if (!grabar) g->reset(new (std::nothrow) RepresentacionObjeto());
        if (!*g || (*g)->Serializa(grabar, s) || s->HayError()) {
            // A load that fails half way leaves neither sprite behind.
            if (!grabar) LiberaSprites();
            return 1;
        }
    }
    return 0;
}
