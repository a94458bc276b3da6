// The single-instance lock: the second holder sees the first and its raise request arrives.
#include "Plataforma/Instancia.h"

#include "Plataforma/Rutas.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {
// Points the output folder, where the lock lives, at a temporary folder.
class SalidaTemporal {
public:
    SalidaTemporal() {
        ::setenv("KSTV2_OUTPUT", dir_.Ruta().c_str(), 1);
        PlataformaOlvidaDirOutput();
    }
    ~SalidaTemporal() {
        ::unsetenv("KSTV2_OUTPUT");
        PlataformaOlvidaDirOutput();
    }

private:
    DirTemporal dir_;
};
} // namespace

TEST(CerrojoInstancia, LaSegundaVeALaPrimeraYSuAvisoLlega) {
    SalidaTemporal s;
    CerrojoInstancia primera, segunda;
    EXPECT_FALSE(primera.Crea("CerrojoKestrovan 2"));
    EXPECT_TRUE(primera.Tomado());
    EXPECT_FALSE(primera.AtiendeAvisos());
    EXPECT_TRUE(segunda.Crea("CerrojoKestrovan 2"));
    EXPECT_FALSE(segunda.Tomado());
    EXPECT_TRUE(segunda.AvisaPrimera());
    EXPECT_TRUE(primera.AtiendeAvisos());
    // One answer per request.
    EXPECT_FALSE(primera.AtiendeAvisos());
    EXPECT_TRUE(segunda.AvisaPrimera());
    EXPECT_TRUE(segunda.AvisaPrimera());
    EXPECT_TRUE(primera.AtiendeAvisos());
    EXPECT_FALSE(primera.AtiendeAvisos());
}

TEST(CerrojoInstancia, SoltarDejaPasarAlSiguienteYNadieRecibeAvisos) {
    SalidaTemporal s;
    CerrojoInstancia primera, segunda, otra;
    ASSERT_FALSE(primera.Crea("Prueba"));
    EXPECT_FALSE(otra.Crea("Otra"));
    primera.Suelta();
    EXPECT_FALSE(segunda.Crea("Prueba"));
    EXPECT_TRUE(segunda.Tomado());
    CerrojoInstancia tercera;
    EXPECT_TRUE(tercera.Crea("Prueba"));
    // With the holder gone there is nobody to deliver the request to.
    segunda.Suelta();
    EXPECT_FALSE(tercera.AvisaPrimera());
}
