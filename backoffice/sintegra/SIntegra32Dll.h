#pragma once

// The exports of the Sintegra library, libSIntegra32Dll.so, with C linkage.
//
// A short string is a buffer of 256 bytes: byte 0 holds the length (0 to
// 255), the Latin-1 characters follow. Every text argument of the records
// and of the checks but Verifica_InscEst is a pointer to one (a null pointer
// counts as an empty text); every record writes its result into the
// caller's 256-byte buffer `resultado`: the line of 126 characters, or a
// refusal that begins with "-" (see backoffice/sintegra/RegistrosSintegra.h).
// A check returns non-zero when the value is valid.

#include <cstdint>

#if defined(SINTEGRA_BIBLIOTECA)
#define SINTEGRA_EXPORTA __attribute__((visibility("default")))
#else
#define SINTEGRA_EXPORTA
#endif

extern "C" {

using ShortString = unsigned char;

// Two null-terminated Latin-1 texts, a null pointer for an empty one. An
// empty registration and "ISENTO" (in any case) pass.
SINTEGRA_EXPORTA unsigned char Verifica_InscEst(const char *inscricao, const char *uf);
SINTEGRA_EXPORTA unsigned char Verifica_CNPJ(const ShortString *cnpj);
SINTEGRA_EXPORTA unsigned char Verifica_CPF(const ShortString *cpf);
SINTEGRA_EXPORTA unsigned char Verifica_UF(const ShortString *uf);
// Eight digits; the hyphen of the mask 00000-000 is ignored.
SINTEGRA_EXPORTA unsigned char Verifica_CEP(const ShortString *cep);
// An origin (0 to 8) and a code of the CST table (00, 10, 20, 30, 40, 41, 50, 51, 60, 70, 90).
SINTEGRA_EXPORTA unsigned char Verifica_CST(const ShortString *cst);
// "01", "02", "04" or "55".
SINTEGRA_EXPORTA unsigned char Verifica_Modelo(const ShortString *modelo);

// Before the first record and after the last one of a file.
SINTEGRA_EXPORTA void Inicia_SIntegra();
SINTEGRA_EXPORTA void Finaliza_SIntegra();

#define SINTEGRA_S const ShortString *
SINTEGRA_EXPORTA void Registro10(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro11(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro50(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro53(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro54(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro60M(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                  SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro60A(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro60D(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                  SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro60I(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                  SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro60R(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                  SINTEGRA_S);
SINTEGRA_EXPORTA void Registro61(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro61R(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                  SINTEGRA_S);
SINTEGRA_EXPORTA void Registro74(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro75(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S,
                                 SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro88SME_MG(ShortString *resultado, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro88SMS_MG(ShortString *resultado, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro88SME_MS(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
SINTEGRA_EXPORTA void Registro88SMS_MS(ShortString *resultado, SINTEGRA_S, SINTEGRA_S, SINTEGRA_S);
#undef SINTEGRA_S

// The type-90 line of the index (from 0), passed by value.
SINTEGRA_EXPORTA void Registro90(ShortString *resultado, std::int32_t indice);

} // extern "C"
