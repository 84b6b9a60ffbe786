#include "tests/support/TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace sorrelby::testing {

namespace {

template <class T, void (*Free)(T*)>
struct Freeing {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freeing<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Freeing<BIO, BIO_free_all>>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, "extension");
  check(X509_add_ext(certificate, extension, -1) == 1, "adding an extension");
  X509_EXTENSION_free(extension);
}

std::string drained(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return std::string(data, std::size_t(length));
}

}  // namespace

TestCertificate TestCertificate::make() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  check(key != nullptr, "key");
  Certificate certificate(X509_new());
  check(certificate != nullptr, "certificate");
  X509* c = certificate.get();
  check(X509_set_version(c, 2) == 1, "version");
  unsigned char serial[16];
  check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  serial[0] &= 0x7f;
  ASN1_INTEGER* number = ASN1_INTEGER_new();
  BIGNUM* big = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(big, number);
  X509_set_serialNumber(c, number);
  BN_free(big);
  ASN1_INTEGER_free(number);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 2 * 86400);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                             0);
  X509_set_issuer_name(c, name);
  check(X509_set_pubkey(c, key.get()) == 1, "public key");
  addExtension(c, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(c, NID_key_usage, "critical,digitalSignature,keyCertSign");
  addExtension(c, NID_ext_key_usage, "serverAuth");
  addExtension(c, NID_subject_key_identifier, "hash");
  addExtension(c, NID_subject_alt_name, "IP:127.0.0.1");
  check(X509_sign(c, key.get(), EVP_sha256()) > 0, "signature");

  TestCertificate made;
  Bio certificateText(BIO_new(BIO_s_mem()));
  check(PEM_write_bio_X509(certificateText.get(), c) == 1, "certificate PEM");
  made.certificatePEM = drained(certificateText.get());
  Bio keyText(BIO_new(BIO_s_mem()));
  check(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
  made.privateKeyPEM = drained(keyText.get());
  return made;
}

const TestCertificate& TestCertificate::loopback() {
  static const TestCertificate certificate = make();
  return certificate;
}

}  // namespace sorrelby::testing
