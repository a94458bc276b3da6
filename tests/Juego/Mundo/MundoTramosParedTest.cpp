// The world runs the wall-segment builder: the demo's floor polygons carry the characters standing
// on them from the map's preparation on, follow ESQU and deletions, and a restored game rebuilds
// the same occupancy the running one keeps.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Volumenes/VolColision.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every occupied polygon: its occupants by name, in list order, and its free edge pieces.
std::string TextoOcupacion(Mundo& m) {
    std::ostringstream o;
    for (int32_t s = 0; s < m.tablaSectores->GetNumSectores(); s++) {
        Sector* sector = m.GetSector(uint32_t(s));
        for (int32_t i = 0; i < sector->GetNumPoligonos1(); i++) {
            const PoligonoSuelo* p = sector->GetPoligono(i);
            if (!p || p->ocupantes.empty()) continue;
            o << s << ':' << i;
            for (const Ocupante& oc : p->ocupantes) o << ' ' << (oc.GetBicho() ? oc.GetBicho()->GetNombreToken() : "?");
            if (p->ocupacion)
                for (const ListaTramos& l : p->ocupacion->aristas)
                    for (const Tramo& t : l.tramos)
                        o << " [" << t.inicio[0] << ',' << t.inicio[1] << ' ' << t.fin[0] << ',' << t.fin[1] << ']';
            o << '\n';
        }
    }
    return o.str();
}

bool EstaEnSuPoligono(const Bicho* b) {
    if (!b->poligono) return false;
    for (const Ocupante& oc : b->poligono->ocupantes)
        if (oc.GetBicho() == b) return true;
    return false;
}

// A character standing on a polygon with a valid collision volume.
Bicho* UnOcupanteDelMuelle(Mundo& m) {
    for (NodoLista* n = m.bichos.miembros.GetPrimerNodo(); n; n = m.bichos.miembros.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b->poligono && b->volumen && b->volumen->IsValido() && !(b->listasMundo & LISTA_ESQU)) return b;
    }
    return nullptr;
}

std::vector<uint8_t> GrabaOcupacion(Mundo& m) {
    StreamGrabacionEscritura w(4096, 4096);
    EXPECT_EQ(m.SerializaPartida(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

} // namespace

TEST_F(MundoPuerto, LosPoligonosLlevanASusOcupantesDesdeQueSePreparaElMapa) {
    Bicho* b = UnOcupanteDelMuelle(mundo);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(EstaEnSuPoligono(b));
    EXPECT_NE(b->poligono->flags & PoligonoSuelo::kConOcupantes, 0u);
    ASSERT_NE(b->poligono->ocupacion, nullptr);
    EXPECT_EQ(b->poligono->ocupacion->aristas.size(), size_t(b->poligono->GetNumAristas()));
    // Every occupant is a character of the world or one of its special volumes, a sector door's
    // leaf (no stale entry).
    for (int32_t s = 0; s < mundo.tablaSectores->GetNumSectores(); s++)
        for (int32_t i = 0; i < mundo.GetSector(uint32_t(s))->GetNumPoligonos1(); i++)
            for (const Ocupante& oc : mundo.GetSector(uint32_t(s))->GetPoligono(i)->ocupantes) {
                if (oc.GetBicho())
                    EXPECT_TRUE(mundo.bichos.miembros.Contiene(oc.GetBicho()));
                else
                    EXPECT_TRUE(mundo.volumenesEspeciales.Contiene(oc.GetObjeto()));
            }
}

TEST_F(MundoPuerto, EsquSacaAlPersonajeDeLosPoligonosYQuitarloLoDevuelve) {
    Bicho* b = UnOcupanteDelMuelle(mundo);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(mundo.AddBichoAListas(b, LISTA_ESQU), 0);
    mundo.Actualiza();
    EXPECT_FALSE(EstaEnSuPoligono(b));
    ASSERT_EQ(mundo.QuitaBichoDeListas(b, LISTA_ESQU), 0);
    mundo.Actualiza();
    EXPECT_TRUE(EstaEnSuPoligono(b));
}

TEST_F(MundoPuerto, UnPersonajeBorradoDejaSusPoligonosEnElMismoTick) {
    Bicho* b = UnOcupanteDelMuelle(mundo);
    ASSERT_NE(b, nullptr);
    PoligonoSuelo* p = b->poligono;
    const std::string nombre = b->GetNombreToken();
    ASSERT_EQ(mundo.AddBichoABorrar(b), 0);
    mundo.Actualiza();
    ASSERT_EQ(mundo.FindBicho(nombre.c_str()), nullptr);
    for (const Ocupante& oc : p->ocupantes) EXPECT_TRUE(mundo.bichos.miembros.Contiene(oc.GetBicho()));
    // The next passes read no deleted character (checked under the sanitizers).
    for (int i = 0; i < 5; i++) mundo.Actualiza();
}

TEST_F(MundoPuerto, UnaPartidaCargadaReconstruyeLaMismaOcupacion) {
    for (int i = 0; i < 200; i++) mundo.Actualiza();
    const std::string antes = TextoOcupacion(mundo);
    EXPECT_FALSE(antes.empty());
    const std::vector<uint8_t> a = GrabaOcupacion(mundo);
    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(TextoOcupacion(mundo), antes);
    EXPECT_EQ(GrabaOcupacion(mundo), a);
    // Running on from the restored occupancy.
    for (int i = 0; i < 50; i++) mundo.Actualiza();
    EXPECT_FALSE(TextoOcupacion(mundo).empty());
}
