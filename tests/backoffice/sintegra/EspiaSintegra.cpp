// A stand-in for the Sintegra library that keeps what the binding passed to
// two checks, for the tests to read back; it has no other export.
#include <cstring>

namespace {

bool inscricaoNula = false;
unsigned char recebido[256];

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char Verifica_InscEst(const char *inscricao, const char *uf)
{
    inscricaoNula = inscricao == nullptr;
    return 1;
}

__attribute__((visibility("default"))) unsigned char Verifica_CNPJ(const unsigned char *cnpj)
{
    std::memcpy(recebido, cnpj, std::size_t(cnpj[0]) + 1);
    return 1;
}

// Whether the last registration came as a null pointer.
__attribute__((visibility("default"))) int Espia_InscricaoNula()
{
    return inscricaoNula ? 1 : 0;
}

// The last CNPJ's short string, length byte first.
__attribute__((visibility("default"))) const unsigned char *Espia_CnpjRecebido()
{
    return recebido;
}

} // extern "C"
