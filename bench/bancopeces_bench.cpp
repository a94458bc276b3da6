// A tick of 10 fish shoals of 30 fish swimming their rounds in a deep-water field and of 20 birds
// flying theirs above it; beside a plain loop that steps as many points toward their targets.
#include "Juego/Animales/ComporBancoPeces.h"
#include "Juego/Animales/ComporPajaro.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Vista.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times one tick of shoals and birds following looped routes, and a loop that moves the same
// number of bare points. The scene writes its own sector, routes and behaviour settings as text
// and parses them, so it reads no files. For each animal group it stores the route first, then
// makes the entity, then sets up the behaviour that names that route. An early return during the
// build leaves listo false, and the benchmark then skips.
constexpr int kBancos = 10;
constexpr int kPecesPorBanco = 30;
constexpr int kPajaros = 20;

// The i-th corner of round n inside the field, at height z.
void EsquinaRonda(int n, int i, float z, float* p) {
    // The remainders keep x in 300 to 2699 and y in 300 to 1699, inside the 3000 by 2000 field.
    // Corner 2 of round 1 has 1485 and 1011, which gives (1785, 1311).
    p[0] = 300.0f + float((n * 331 + i * 577) % 2400);
    p[1] = 300.0f + float((n * 173 + i * 419) % 1400);
    p[2] = z;
}

// Writes a four-corner looped route as text for the parser. The corners are whole numbers, so the
// casts to int lose nothing: the first step of round 0 at height -50 reads ( IR_A_PUNTO [ .XYZ (
// 300 300 -50 ) ] ).
std::string TextoRonda(const std::string& nombre, int n, float z) {
    std::string t = "[ .NOMBRE " + nombre + " .TIPO LOOP .ESCALAS (";
    for (int i = 0; i < 4; i++) {
        float p[3];
        EsquinaRonda(n, i, z, p);
        t += " ( IR_A_PUNTO [ .XYZ ( " + std::to_string(int(p[0])) + " " + std::to_string(int(p[1])) + " " +
             std::to_string(int(p[2])) + " ) ] )";
    }
    return t + " ) ]";
}

struct EscenaBancosPeces {
    Mundo mundo;
    Mision mision;
    std::unique_ptr<TablaSectores> tabla;
    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<Vista>> vistas;
    std::vector<std::unique_ptr<ComporBancoPeces>> bancos;
    std::vector<std::unique_ptr<ComporPajaro>> pajaros;
    bool listo = false;

    // Returns the root of the parsed text, or null when parsing fails. The document is kept in
    // documentos, since the root belongs to it and the destructor has to hand it back to the
    // parser.
    NodoMsb* Nodo(const std::string& t) {
        DocumentoMsb* d = parser.ParseTexto(t.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    bool Ronda(const std::string& nombre, int n, float z) {
        auto r = std::make_unique<Ruta>();
        // A true result from Load means failure here, as with the Init and SetBicho calls below.
        // The route reaches the mission only after it has loaded.
        if (r->Load(Nodo(TextoRonda(nombre, n, z)))) return false;
        mision.rutas.rutas.push_back(std::move(r));
        return true;
    }
    Bicho* Entidad(const char* token, int n, float z) {
        auto b = std::make_unique<Bicho>(token);
        // The entity starts on corner 0 of its own round, at the height of that route and not of
        // the ground.
        EsquinaRonda(n, 0, z, b->pos);
        b->poligono = tabla->GetSector(0)->FindPoligono(b->pos[0], b->pos[1]);
        bichos.push_back(std::move(b));
        return bichos.back().get();
    }

    EscenaBancosPeces() {
        g_Mundo = &mundo;
        // The ground lies at -100, below the shoals at -50 and the birds at 80. The polygon lists
        // its corners as 0 1 3 2 to go round the edge: (0, 0), (3000, 0), (3000, 2000), (0, 2000).
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 3000 0\nV 0 2000\nV 3000 2000\n"
                                  "POLIGONO 0 1 3 2 ALTURA -100 SUELO 2 FLAGS TRANSITABLE\n");
        // The tests run from left to right, so the parser is started only if the sector loaded,
        // and the mission only if the parser started.
        if (!tabla || parser.Init() || mision.Load(nullptr)) return;
        mundo.tablaSectores = tabla.get();
        mundo.mision = &mision;
        for (int n = 0; n < kBancos; n++) {
            const std::string ruta = "BANCO" + std::to_string(n);
            if (!Ronda(ruta, n, -50.0f)) return;
            Bicho* b = Entidad("BANCO", n, -50.0f);
            vistas.push_back(std::make_unique<Vista>());
            b->SetVista(vistas.back().get());
            auto c = std::make_unique<ComporBancoPeces>();
            if (c->Init(Nodo("[ .CANTIDAD_MULTIPECES " + std::to_string(kPecesPorBanco) + " .RUTA " + ruta +
                             " .VOLUMEN_OCUPADO 40 ]")) ||
                c->SetBicho(b))
                return;
            bancos.push_back(std::move(c));
        }
        for (int n = 0; n < kPajaros; n++) {
            const std::string ruta = "PAJARO" + std::to_string(n);
            // Birds take rounds 10 to 29, after the shoals' 0 to 9, so no bird repeats a shoal's
            // corners.
            if (!Ronda(ruta, kBancos + n, 80.0f)) return;
            Bicho* b = Entidad("PAJARO", kBancos + n, 80.0f);
            auto c = std::make_unique<ComporPajaro>();
            if (c->Init(Nodo("[ .RUTA " + ruta + " .TIPO_PAJARO LORO_VERDE ]")) || c->SetBicho(b)) return;
            pajaros.push_back(std::move(c));
        }
        listo = true;
    }
    ~EscenaBancosPeces() {
        // The behaviours let go of their entities while these still exist. The entities then drop
        // their Vista pointers, since vistas is destroyed before bichos.
        for (auto& c : bancos) c->QuitaBicho();
        for (auto& c : pajaros) c->QuitaBicho();
        for (auto& b : bichos) b->SetVista(nullptr);
        // Each document goes back to the parser before the parser itself is freed.
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
        mundo.mision = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaBancosPeces& DatosBancosPeces() {
    static EscenaBancosPeces e;
    return e;
}

// One tick of every shoal (route, drift and heading of each fish, the entity following) and of
// every bird.
void BM_BancosPecesYPajaros(benchmark::State& state) {
    EscenaBancosPeces& e = DatosBancosPeces();
    if (!e.listo) {
        state.SkipWithError("the field did not load");
        return;
    }
    for (auto _ : state) {
        for (auto& c : e.bancos) c->Update();
        for (auto& c : e.pajaros) c->Update();
    }
    state.counters["peces"] = double(kBancos * kPecesPorBanco);
    state.counters["pajaros"] = double(kPajaros);
}
BENCHMARK(BM_BancosPecesYPajaros)->Unit(benchmark::kMicrosecond);

// Baseline: as many bare 3D points (every fish and every bird) stepped toward their round's
// corners at one unit a tick.
void BM_PuntosDesnudosBancos(benchmark::State& state) {
    struct Punto {
        float p[3], o[3];
        int ronda, vuelta;
    };
    std::vector<Punto> puntos;
    // Makes 30 points for each of the 10 shoals and one for each of the 20 birds, 320 in all. The
    // points of one shoal start alike and move alike.
    for (int n = 0; n < kBancos + kPajaros; n++)
        for (int k = 0; k < (n < kBancos ? kPecesPorBanco : 1); k++) {
            Punto s{};
            s.ronda = n;
            EsquinaRonda(n, 0, 0, s.p);
            EsquinaRonda(n, 1, 0, s.o);
            // Corners 0 and 1 are already used as start and target, so the next one to fetch is 2.
            s.vuelta = 2;
            puntos.push_back(s);
        }
    for (auto _ : state) {
        for (Punto& s : puntos) {
            const float d[3] = {s.o[0] - s.p[0], s.o[1] - s.p[1], s.o[2] - s.p[2]};
            const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Within one unit the point takes its next corner and does not move on this pass. That
            // also keeps the division below away from a zero length.
            if (l <= 1.0f) {
                // The count goes up after use and wraps at four, so the targets follow as 2, 3, 0,
                // 1 and round again.
                EsquinaRonda(s.ronda, s.vuelta++ % 4, 0, s.o);
                continue;
            }
            // Dividing by the length makes the step one unit long: an offset of (3, 4, 0) has
            // length 5 and moves the point by (0.6, 0.8, 0).
            for (int i = 0; i < 3; i++) s.p[i] += d[i] / l;
        }
        benchmark::DoNotOptimize(puntos.data());
    }
}
BENCHMARK(BM_PuntosDesnudosBancos)->Unit(benchmark::kMicrosecond);

} // namespace
