// The burst effect and the puff operations.
#include "EngineGrafico/GEEfectoNombrado.h"

#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Throws a burst of additive sprites out of one point and ages it tick by tick. Init turns two
// 32-bit angles, where 0x40000000 is a quarter turn, into a right, up and forward frame, draws
// each puff's life and velocity in it, and CreaPuff places the sprite in the scene. Avanza then
// damps, moves and fades the puffs until their life or the shared countdown runs out. Before a
// first successful Init there is no scene, and Avanza just returns 0.
float Radianes(uint32_t a) { return float(double(int32_t(a)) * 3.14159265358979 / 2147483648.0); }

} // namespace

int GEEfectoNombrado::CreaPuff(GEEscena* e, GEPuff& p, const Vec3& posicion, float radio, int32_t vida,
                               GEObjetoEfecto* o) {
    if (!e || !o) return 1;
    GEObjeto3D* obj = e->CreaObjeto(0);
    if (!obj) return 1;
    obj->posicionVolumen = posicion;
    obj->posicion = posicion;
    obj->volumen.SetCilindro(radio, radio);
    // The object is already in the scene here, so a failure has to take it out again. The sprite
    // is not attached yet and stays with the caller.
    if (obj->SetNumObjetos(1)) {
        e->QuitaObjeto(obj);
        return 1;
    }
    obj->SetObjeto(o, 0);
    p.objeto = obj;
    p.vida = vida;
    return 0;
}

void GEEfectoNombrado::QuitaPuff(GEEscena* e, GEPuff& p) {
    if (!p.objeto) return;
    if (e) e->QuitaObjeto(p.objeto);
    p.objeto = nullptr;
    p.vida = 0;
}

int GEEfectoNombrado::Init(GEEscena* e, const Vec3& c, uint32_t g, uint32_t inc) {
    // Runs while escena still names the previous scene, so the old puffs leave the scene that
    // holds them before the pointer is replaced.
    Libera();
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    GEBitmap* humo = lib ? lib->GetBitmap("Smoke") : nullptr;
    if (!humo || !e) return 1;
    GEBitmap* rayos = lib->GetBitmap("RadRays95");
    escena = e;
    centro = c;
    giro = g;
    inclinacion = inc;
    for (GEPuff& p : puffs) p = GEPuff{};
    restantes = kTicks;
    float a = Radianes(g), b = Radianes(inc);
    // Unit axes of the burst. With both angles 0, right is (0, 1, 0), up is (0, 0, 1) and forward
    // is (1, 0, 0).
    Vec3 der{-std::sin(a), std::cos(a), 0.0f};
    Vec3 arr{-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), std::cos(b)};
    Vec3 del{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
    auto combina = [&](float r, float u, float f) {
        return Vec3{r * der.x + u * arr.x + f * del.x, r * der.y + u * arr.y + f * del.y,
                    r * der.z + u * arr.z + f * del.z};
    };
    for (int i = 0; i < kNumPuffs; i++) {
        if (i == 0 && !rayos) continue;
        auto* o = new (std::nothrow) GEObjetoEfecto();
        if (!o) continue;
        if (o->Init()) {
            delete o;
            continue;
        }
        o->nivel = 31;
        o->modoDibujo = DIBUJO_SUMA;
        GEPuff& p = puffs[i];
        float radio = 10.0f;
        int32_t vida = 0;
        if (i == 0) {
            o->imagen = rayos;
            o->modoDibujo = int32_t(DIBUJO_SUMA) | int32_t(GEObjetoEfecto::MASCARA_SI_CENTRO_OCULTO);
            radio = 20.0f;
            vida = 10;
        } else if (i < 16) {
            o->imagen = humo;
            vida = (AzarEfectos() % 10 + 30) - 5;
            // Drawn into variables because C++ does not fix the order in which call arguments are
            // evaluated.
            int32_t ra = AzarEfectos();
            int32_t rb = AzarEfectos();
            // Puffs 1 to 15 form a ring: 0.3926991 is pi/8, so neighbours sit 22.5 degrees apart
            // before the jitter of up to half a radian.
            float t = float(ra % 100) * 0.01f + float(i) * 0.3926991f - 0.5f;
            p.velocidad = combina(3.0f * std::cos(t), 3.0f * std::sin(t), 3.0f * float(rb % 100) * 0.01f);
        } else {
            o->imagen = humo;
            vida = AzarEfectos() % 10 + 30;
            int32_t ri = AzarEfectos();
            int32_t rj = AzarEfectos();
            int32_t rk = AzarEfectos();
            p.velocidad = combina(float(rj % 100 - 50) * 0.01f, float(ri % 100 - 50) * 0.01f,
                                  (1.0f - float(rk % 100) * 0.01f) * 25.0f);
        }
        if (CreaPuff(escena, p, centro, radio, vida, o)) {
            delete o;
            p = GEPuff{};
            continue;
        }
        if (i == 0) p.objeto->flags |= GEObjeto3D::FLAG_MARCA_E;
    }
    return 0;
}

void GEEfectoNombrado::Libera() {
    for (GEPuff& p : puffs) QuitaPuff(escena, p);
}

int32_t GEEfectoNombrado::Avanza() {
    if (!escena) return 0;
    // Init sets 40, so 39 calls move the puffs and the 40th removes what is left and returns 0.
    if (restantes == 1) {
        Libera();
    } else {
        for (int i = 0; i < kNumPuffs; i++) {
            GEPuff& p = puffs[i];
            if (p.vida <= 0 || !p.objeto) continue;
            float f = i < 16 ? 0.95f : 0.9f;
            p.velocidad = Vec3{p.velocidad.x * f, p.velocidad.y * f, p.velocidad.z * f};
            GEObjeto3D& o = *p.objeto;
            o.posicion = Vec3{o.posicion.x + p.velocidad.x, o.posicion.y + p.velocidad.y, o.posicion.z + p.velocidad.z};
            o.posicionVolumen = o.posicion;
            // The level falls with the remaining life: puff 0 goes from 31 at life 10 to 3 at life
            // 1, while the others hold 31 down to life 30 and reach 15 at life 15.
            if (auto* e = dynamic_cast<GEObjetoEfecto*>(o.GetObjeto(0)))
                e->nivel = i == 0 ? p.vida * 31 / 10 : std::min(31, p.vida * 31 / 30);
            p.vida--;
            if (p.vida <= 0) QuitaPuff(escena, p);
        }
    }
    if (restantes > 0) restantes--;
    return restantes;
}
