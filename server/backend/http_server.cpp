#include "server/backend/http_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend::server {
namespace {

std::string ErrorBody(protocol::BackendErrorCode code, const std::string& message) {
  protocol::BackendError error;
  error.code = code;
  error.message = message;
  return protocol::ErrorToJson(error).dump();
}

std::string ContentType(const std::filesystem::path& path) {
  const auto ext = path.extension().string();
  if (ext == ".xml") return "application/xml";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

}  // namespace

HttpServerDef DefaultHttpServerDef() {
  return HttpServerDef{};
}

HttpServer::HttpServer(BackendService& service, HttpServerDef def)
    : service_(service), def_(std::move(def)), server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  const int threads = def_.threadPoolSize;
  // cpp-httplib takes ownership of the queue it is handed and deletes it on shutdown.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  s.set_tcp_nodelay(true);
  s.set_keep_alive_max_count(1000000);
  s.set_keep_alive_timeout(5);
  s.set_read_timeout(def_.readTimeoutSeconds, 0);
  s.set_payload_max_length(def_.maxBodyBytes);

  s.Post(R"(/api/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    ApiRequest request;
    request.call = req.matches[1];
    request.body = req.body;
    request.sessionTicket = req.get_header_value(std::string(protocol::kTicketHeader));
    request.requestId = req.get_header_value(std::string(protocol::kRequestIdHeader));
    auto response = service_.Handle(request);
    res.status = response.status;
    res.set_content(response.body, "application/json");
  });
  s.Get(std::string(protocol::kHealthPath), [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"status":"ok"})", "application/json");
  });
  s.Get(R"(/content/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    auto path = service_.ResolveContent(req.matches[1]);
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    if (!path || !in.is_open()) {
      res.status = 404;
      res.set_content(ErrorBody(protocol::BackendErrorCode::NotFound, "no such content"),
                      "application/json");
      return;
    }
    std::stringstream data;
    data << in.rdbuf();
    res.set_content(data.str(), ContentType(*path).c_str());
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413) {
      res.set_content(ErrorBody(protocol::BackendErrorCode::RequestTooLarge,
                                "the request body is larger than the server accepts"),
                      "application/json");
    } else if (res.status == 404) {
      res.set_content(ErrorBody(protocol::BackendErrorCode::UnknownCall, "unknown address"),
                      "application/json");
    } else {
      res.set_content(ErrorBody(protocol::BackendErrorCode::InvalidRequest,
                                "HTTP " + std::to_string(res.status)),
                      "application/json");
    }
  });
}

HttpServer::~HttpServer() {
  Stop();
}

void HttpServer::Bind() {
  if (def_.port == 0) {
    port_ = server_->bind_to_any_port(def_.bindAddress.c_str());
    if (port_ <= 0) throw std::runtime_error("cannot bind " + def_.bindAddress);
  } else {
    if (!server_->bind_to_port(def_.bindAddress.c_str(), def_.port)) {
      throw std::runtime_error("cannot bind " + def_.bindAddress + ":" + std::to_string(def_.port));
    }
    port_ = def_.port;
  }
  service_.SetPublicBaseUrl(baseUrl());
}

int HttpServer::Start() {
  Bind();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server whose accept loop runs, so wait for it (bounded).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port_;
}

void HttpServer::Run() {
  Bind();
  server_->listen_after_bind();
}

void HttpServer::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpServer::baseUrl() const {
  return "http://" + def_.bindAddress + ":" + std::to_string(port_);
}

}  // namespace backend::server
